/*
 * Compresses and unpacks whole byte strings in one call each, using zlib's deflate and inflate.
 * Each loop hands zlib slices of at most kSlice bytes, since avail_in and avail_out are uInt.
 * Positions advance by what zlib actually took and wrote. ZlibCompress doubles its output until
 * deflate reports the stream end. ZlibInflate grows toward a cap of maxOutput + 1 and maps zlib
 * errors, a stalled stream or an over-cap result to InflateError values.
 */
#include "common/zlib_util.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace common {

namespace {

// zlib counts in uInt; feed it in slices no larger than this.
constexpr std::size_t kSlice = std::size_t(1) << 30;

} // namespace

std::string ZlibCompress(std::string_view bytes, int level)
{
    if (level < -1 || level > 9)
        throw std::invalid_argument("zlib level must be -1 to 9");
    z_stream zs {};
    if (deflateInit(&zs, level) != Z_OK)
        throw std::runtime_error("deflateInit failed");
    std::string out;
    // Sized from deflate's bound for the first slice plus slack. For input within one slice this
    // covers the whole output, and the loop doubles the buffer otherwise.
    out.resize(deflateBound(&zs, static_cast<uLong>(std::min(bytes.size(), kSlice))) + 64);
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    int rc = Z_OK;
    do {
        // Grows only when full; with room left, the next deflate call simply continues.
        if (outPos == out.size())
            out.resize(out.size() * 2);
        const std::size_t inChunk = std::min(bytes.size() - inPos, kSlice);
        const std::size_t outChunk = std::min(out.size() - outPos, kSlice);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + inPos));
        zs.avail_in = static_cast<uInt>(inChunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
        zs.avail_out = static_cast<uInt>(outChunk);
        // Z_FINISH is passed once the rest of the input fits this slice. Deflate may need several
        // finishing calls to flush, and the loop keeps calling until Z_STREAM_END.
        const bool last = inPos + inChunk == bytes.size();
        rc = deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH);
        inPos += inChunk - zs.avail_in;
        outPos += outChunk - zs.avail_out;
        if (rc == Z_STREAM_ERROR) {
            deflateEnd(&zs);
            throw std::runtime_error("deflate failed");
        }
    } while (rc != Z_STREAM_END);
    deflateEnd(&zs);
    // Trims the slack so only bytes produced remain.
    out.resize(outPos);
    return out;
}

std::optional<std::string> ZlibInflate(std::string_view stream, std::size_t maxOutput, std::size_t sizeHint,
                                       InflateError* error)
{
    auto fail = [&](InflateError e) -> std::optional<std::string> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    if (error)
        *error = InflateError::None;
    z_stream zs {};
    if (inflateInit(&zs) != Z_OK)
        return fail(InflateError::Corrupt);
    std::string out;
    // Without a hint, the buffer starts at four times the input, and at least 4096 bytes. For
    // example, 100 input bytes with maxOutput 1000 start at 1000 + 1.
    std::size_t first = sizeHint ? sizeHint : std::max<std::size_t>(stream.size() * 4, 4096);
    out.resize(std::min(first, maxOutput) + 1); // one spare byte tells "too large" from "exactly full"
    std::size_t inPos = 0;
    std::size_t outPos = 0;
    int rc = Z_OK;
    for (;;) {
        if (outPos == out.size()) {
            if (out.size() > maxOutput) {
                inflateEnd(&zs);
                return fail(InflateError::TooLarge);
            }
            // Growth stops at maxOutput + 1, so filling that last buffer trips the TooLarge check
            // above.
            out.resize(std::min(out.size() * 2, maxOutput + 1));
        }
        const std::size_t inChunk = std::min(stream.size() - inPos, kSlice);
        const std::size_t outChunk = std::min(out.size() - outPos, kSlice);
        zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data() + inPos));
        zs.avail_in = static_cast<uInt>(inChunk);
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + outPos);
        zs.avail_out = static_cast<uInt>(outChunk);
        rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t used = inChunk - zs.avail_in;
        const std::size_t made = outChunk - zs.avail_out;
        inPos += used;
        outPos += made;
        if (rc == Z_STREAM_END)
            break;
        // Z_BUF_ERROR is not a failure here: it only means no progress on this call, which the
        // checks below resolve.
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            inflateEnd(&zs);
            return fail(InflateError::Corrupt);
        }
        // Once more than maxOutput bytes exist, the result cannot fit, even if the stream would
        // end soon.
        if (outPos > maxOutput) {
            inflateEnd(&zs);
            return fail(InflateError::TooLarge);
        }
        // No progress with room left on both sides cannot happen; with all input used, the stream is cut short.
        if (inPos == stream.size() && outPos < out.size() && made == 0) {
            inflateEnd(&zs);
            return fail(InflateError::Truncated);
        }
    }
    inflateEnd(&zs);
    // The end of the stream can arrive just as the spare byte fills, so the limit is checked once
    // more.
    if (outPos > maxOutput)
        return fail(InflateError::TooLarge);
    // Any input after the end of the stream is left unread.
    out.resize(outPos);
    return out;
}

} // namespace common
