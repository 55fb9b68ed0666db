#include "launcher/tables/xls_sheet.h"

#include "common/program_start.h"
#include "common/system_error_words.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

extern char** environ;

namespace launchsmith {

namespace {

using Clock = std::chrono::steady_clock;

// FreeXL's error codes, as the reader passes them on.
std::string ReasonOf(std::int32_t code)
{
    std::string reason;
    switch (code) {
    case -1: reason = "无法打开文件"; break;
    case -4: reason = "内存不足"; break;
    case -7:
    case -10: reason = "不是xls工作簿"; break;
    case -17:
    case -18: reason = "没有工作表"; break;
    case -20:
    case -21: reason = "文字编码无法读取"; break;
    default: reason = "文件已损坏"; break;
    }
    return reason + ", FreeXL " + std::to_string(code);
}

std::string ExitReason(int status)
{
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        if (sig == SIGXCPU)
            return "读取程序超出CPU时间";
        return std::string("读取程序异常终止 (") + (sigabbrev_np(sig) ? sigabbrev_np(sig) : "?") + ")";
    }
    return "读取程序出错退出 (" + std::to_string(WEXITSTATUS(status)) + ")";
}

// This process's environment, with the reader's heap on huge pages where the kernel offers them
// on request: a large sheet makes FreeXL take tens of megabytes in small pieces, and a fresh process
// would otherwise fault them in page by page (a tenth of the reader's time).
std::vector<std::string> ReaderEnvironment()
{
    constexpr std::string_view kTunables = "GLIBC_TUNABLES=";
    constexpr std::string_view kHugePages = "glibc.malloc.hugetlb=1";
    std::vector<std::string> environment;
    bool tuned = false;
    for (char** e = environ; e && *e; ++e) {
        environment.emplace_back(*e);
        if (environment.back().starts_with(kTunables)) {
            environment.back().append(environment.back().size() > kTunables.size() ? ":" : "").append(kHugePages);
            tuned = true;
        }
    }
    if (!tuned)
        environment.push_back(std::string(kTunables).append(kHugePages));
    return environment;
}

// One reader process: started in a process group of its own, so that whatever it starts ends
// with it.
class ReaderProcess {
public:
    ~ReaderProcess()
    {
        if (out_ >= 0)
            close(out_);
        if (pid_ > 0) {
            Kill();
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        }
    }

    // posix_spawn, never fork: this process has threads (Qt, the exporter's writers).
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& args, std::string& error)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            error = common::SystemErrorWords(errno);
            return false;
        }
        out_ = fds[0];
        fcntl(out_, F_SETPIPE_SZ, 1 << 20); // fewer hand-overs for a large sheet; only a wish

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int sig : {SIGPIPE, SIGXCPU, SIGINT, SIGTERM, SIGHUP, SIGCHLD})
            sigaddset(&defaults, sig);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &defaults);
        posix_spawnattr_setpgroup(&attr, 0);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

        std::vector<char*> argv;
        std::string programText = program.string();
        argv.push_back(programText.data());
        std::vector<std::string> copies = args;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment = ReaderEnvironment();
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const int rc = posix_spawn(&pid_, programText.c_str(), &actions, &attr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attr);
        close(fds[1]);
        if (rc != 0) {
            pid_ = 0;
            error = common::SystemErrorWords(rc);
            return false;
        }
        return true;
    }

    enum class TEnd : std::uint8_t { Ended, TimedOut, Stopped };

    // Reads what the reader writes until the end of the stream, the end of the frames, the deadline
    // or a stop.
    TEnd ReadFrames(TSheetFrameReader& frames, Clock::time_point deadline, const TStopSignal* stop)
    {
        std::vector<char> buffer(1 << 20);
        while (frames.Status() == TSheetFrameReader::TStatus::NeedMore) {
            if (stop && stop->Stopped())
                return TEnd::Stopped;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return TEnd::TimedOut;
            pollfd p[2] {{out_, POLLIN, 0}, {stop ? stop->Fd() : -1, POLLIN, 0}};
            const int ready = poll(p, 2, static_cast<int>(std::min<long long>(left, 1000)));
            if (ready < 0 && errno != EINTR)
                return TEnd::Ended;
            if (ready <= 0 || p[0].revents == 0)
                continue;
            const ssize_t n = read(out_, buffer.data(), buffer.size());
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0)
                return TEnd::Ended; // end of the stream
            frames.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
        // Anything sent after the end breaks the stream too; a reader that ends writes nothing more.
        char extra = 0;
        pollfd p {out_, POLLIN, 0};
        if (frames.Status() == TSheetFrameReader::TStatus::Done && poll(&p, 1, 0) > 0 && read(out_, &extra, 1) == 1)
            frames.Feed(std::string_view(&extra, 1));
        return TEnd::Ended;
    }

    // Waits for the reader to end until the deadline or a stop; kills it then. The wait status, or
    // nothing when it had to be killed.
    std::optional<int> Wait(Clock::time_point deadline, const TStopSignal* stop)
    {
        // Woken the moment it ends where the kernel can tell (a pidfd); else look often at first,
        // as a reader that has sent its sheet is ending.
        const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        auto pause = std::chrono::microseconds(50);
        for (;;) {
            int status = 0;
            const pid_t got = waitpid(pid_, &status, WNOHANG);
            if (got == pid_ || (got < 0 && errno != EINTR)) {
                if (ended >= 0)
                    close(ended);
                const bool reaped = got == pid_;
                pid_ = 0;
                return reaped ? std::optional<int>(status) : std::nullopt;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || (stop && stop->Stopped())) {
                if (ended >= 0)
                    close(ended);
                return std::nullopt; // the destructor kills it
            }
            if (ended >= 0) {
                pollfd p[2] {{ended, POLLIN, 0}, {stop ? stop->Fd() : -1, POLLIN, 0}};
                poll(p, 2, static_cast<int>(std::min<long long>(left + 1, 1000)));
                continue;
            }
            std::this_thread::sleep_for(pause);
            pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(2));
        }
    }

    void Kill()
    {
        if (pid_ > 0) {
            kill(-pid_, SIGKILL);
            kill(pid_, SIGKILL);
        }
    }

private:
    pid_t pid_ = 0;
    int out_ = -1;
};

} // namespace

std::filesystem::path DefaultXlsReaderProgram()
{
    const std::filesystem::path& self = common::OwnExecutable().Path;
    if (self.empty())
        return std::filesystem::path(kXlsReaderProgramName);
    return self.parent_path() / kXlsReaderProgramName;
}

void TXlsSheet::Close()
{
    data_ = TSheetData();
    failure_ = TFailure::None;
}

void TXlsSheet::Assign(TSheetData data)
{
    data_ = std::move(data);
    failure_ = TFailure::None;
}

bool TXlsSheet::Open(const std::filesystem::path& path, std::string* error, const TXlsReaderOptions& options,
                     const TStopSignal* stop)
{
    Close();
    auto fail = [&](TFailure failure, std::string reason) {
        failure_ = failure;
        if (error)
            *error = std::move(reason);
        return false;
    };
    const auto stopped = [&] { return fail(TFailure::Stopped, "已停止"); };
    if (stop && stop->Stopped())
        return stopped();
    const Clock::time_point deadline = Clock::now() + options.Timeout;
    const std::filesystem::path program = options.Program.empty() ? DefaultXlsReaderProgram() : options.Program;
    ReaderProcess reader;
    std::string why;
    if (!reader.Start(program, {std::to_string(options.nMemoryMb), std::to_string(options.nCpuSeconds), path.string()},
                      why))
        return fail(TFailure::NoReader, program.string() + ": " + why);

    TSheetFrameReader frames;
    switch (reader.ReadFrames(frames, deadline, stop)) {
    case ReaderProcess::TEnd::Ended: break;
    case ReaderProcess::TEnd::TimedOut: reader.Kill(); return fail(TFailure::Unreadable, "读取超时");
    case ReaderProcess::TEnd::Stopped: reader.Kill(); return stopped();
    }
    if (frames.Status() != TSheetFrameReader::TStatus::Done)
        reader.Kill();
    const std::optional<int> status = reader.Wait(deadline, stop);
    if (!status)
        return stop && stop->Stopped() ? stopped() : fail(TFailure::Unreadable, "读取超时");
    if (frames.Status() == TSheetFrameReader::TStatus::Done && frames.FailureCode() != 0)
        return fail(TFailure::Unreadable, ReasonOf(frames.FailureCode()));
    if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
        // A reader that cannot be executed ends at once with 127.
        if (WIFEXITED(*status) && WEXITSTATUS(*status) == 127 &&
            frames.Status() == TSheetFrameReader::TStatus::NeedMore)
            return fail(TFailure::NoReader, program.string());
        return fail(TFailure::Unreadable, ExitReason(*status));
    }
    if (frames.Status() != TSheetFrameReader::TStatus::Done)
        return fail(TFailure::Unreadable,
                    frames.Problem().empty() ? "读取结果不完整" : "读取结果有误: " + frames.Problem());
    data_ = frames.TakeSheet();
    return true;
}

TSheetCell TXlsSheet::Cell(std::uint32_t row, std::uint16_t column) const
{
    TSheetCell cell;
    if (row >= data_.nRows || column >= data_.nColumns || data_.RowStart.size() <= std::size_t(row) + 1)
        return cell;
    const auto begin = data_.Cells.begin() + data_.RowStart[row];
    const auto end = data_.Cells.begin() + data_.RowStart[std::size_t(row) + 1];
    // Rows of a table are mostly full from column 0: then the cell sits at its column's place.
    auto it = column < end - begin ? begin + column : end;
    if (it == end || it->nColumn != column)
        it = std::lower_bound(begin, end, column,
                              [](const TStoredCell& c, std::uint16_t col) { return c.nColumn < col; });
    if (it == end || it->nColumn != column)
        return cell;
    switch (it->kind) {
    case TStoredCell::Kind::Integer:
        cell.kind = TSheetCell::Kind::Integer;
        cell.nInteger = it->nInteger;
        break;
    case TStoredCell::Kind::Double: {
        cell.kind = TSheetCell::Kind::Double;
        const auto bits = static_cast<std::uint64_t>(it->nInteger);
        std::memcpy(&cell.dValue, &bits, sizeof bits);
        break;
    }
    case TStoredCell::Kind::Text:
        cell.kind = TSheetCell::Kind::Text;
        cell.sText = std::string_view(data_.Texts).substr(static_cast<std::size_t>(it->nInteger), it->nTextLength);
        break;
    }
    return cell;
}

} // namespace launchsmith
