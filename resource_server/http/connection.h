#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "resource_server/http/request_reader.h"
#include "resource_server/http/response_writer.h"
#include "resource_server/http/transport_shared.h"

namespace microdepot::transport {

class Worker;

// After a refusal, what the peer still sends is read and dropped for this long, up to this much.
inline constexpr std::chrono::milliseconds kDrainTime {1'000};
inline constexpr std::size_t kDrainMaxBytes = 256 * 1024;

// One accepted connection on its request thread: reads a request, hands it to the handler,
// sends the answer, and so on until one side ends it. Its phase is the operation in flight.
class Connection final : public Pollable {
public:
    Connection(int fd, Worker& worker, std::string peer, std::string addressKey);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::size_t Slot = 0; // place in the worker's list

    // Starts reading; false when the event loop would not watch the socket.
    bool Start();
    void Prefetch(std::uint32_t events) override;
    void OnEvents(std::uint32_t events) override;
    // The sweep: closes the connection when its deadline has passed.
    void Expire(std::int64_t nowMs);
    // A bandwidth wait has ended.
    void OnTimer();
    // A pipelined request waits in the buffer.
    void OnDeferred();
    bool Closed() const { return phase_ == Phase::Closed; }

private:
    enum class Phase {
        Idle, // waiting for the first byte of a request
        Reading, // a request has begun; waiting for the rest of it
        SendingContinue, // "100 Continue" goes out; then the body is read
        SendingAnswer, // the answer goes out, waiting for room in the socket when it has none
        Throttled, // the answer waits for the bandwidth limit
        Pipelined, // the next request waits in the buffer, parsed in the loop's next round
        Draining, // refused: what the peer still sends is dropped until the close
        Closed,
    };
    // What follows the answer.
    enum class AfterAnswer { ReadNext, Close, DrainThenClose };

    const THttpLimits& Limits() const;
    void SetDeadline(std::chrono::milliseconds after);

    void StartRequest();
    void ReadRequest();
    RequestReader::Received Receive();
    void OnRequest();
    void CallHandler(const McRequest& request) noexcept;
    bool PeerBlocked();
    void RecordPeer();
    void Refuse(int status);
    void RefuseBlocked(bool http10);
    void SendContinue();
    void Answer(AnswerForm form, AfterAnswer after);
    void Send();
    void OnSent();
    void Drain();
    void Close();

    int fd_;
    Worker& worker_;
    std::string peer_;
    std::string addressKey_;
    Phase phase_ = Phase::Idle;
    AfterAnswer after_ = AfterAnswer::Close;
    SocketState socket_;
    RequestReader reader_;
    ResponseWriter writer_;
    McResponse response_;
    std::int64_t deadlineMs_ = 0; // steady milliseconds; 0: none
    std::int64_t lastRecordedMs_ = 0;
    std::uint64_t requests_ = 0; // requests read whole on this connection
    std::size_t drained_ = 0;
};

} // namespace microdepot::transport
