#pragma once
// The list-cache connection on QTcpSocket: its signals become the client's socket events, on the
// thread that owns the socket (the user-interface thread); and the Qt event loop that drives a
// launcher session by those events, by its HTTP requests' sockets, by posted results and by
// single-shot timers at its deadlines.
#include "launcher/configurator/launcher_session.h"
#include "launcher/configurator/list_cache_client.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace launchsmith {

class TQtCrossSocket final : public QObject, public TCrossSocket {
    Q_OBJECT
public:
    explicit TQtCrossSocket(QObject* parent = nullptr);
    // The socket closes itself as it goes; that close reports nothing either.
    ~TQtCrossSocket() override;
    // Where the events go; set before the first Open.
    void SetEvents(TCrossSocketEvents* events) { events_ = events; }

    void Open(const std::string& host, std::uint16_t port) override;
    void Close() override;
    bool Active() const override;
    bool Connected() const override;
    void Send(std::string_view bytes) override;

private:
    QTcpSocket socket_;
    TCrossSocketEvents* events_ = nullptr;
    bool closing_ = false; // our own Close() reports nothing
    bool connecting_ = false;
};

// Runs a session on the Qt event loop of the thread that creates it. Create it before the
// application object that uses it, so that it outlives that object.
class TQtSessionLoop final : public QObject, public TSessionLoop, private TCrossSocketEvents {
    Q_OBJECT
public:
    explicit TQtSessionLoop(QObject* parent = nullptr);
    ~TQtSessionLoop() override;

    TCrossSocket& Socket() override { return socket_; }
    void Post(std::function<void()> task) override;
    void Drive(TLauncherSession* session) override;
    void Wake() override;
    void WatchSocket(int socket, TSocketInterest interest) override;

    // Tests: whether a wake-up is set and in how many milliseconds, how often the session was let
    // work, and how many sockets are watched.
    bool Armed() const { return timer_.isActive(); }
    int ArmedMs() const { return timer_.interval(); }
    int Passes() const { return passes_; }
    std::size_t WatchedSockets() const { return watched_.size(); }

private:
    // Lets the session do what is due, then sets the timer to its next deadline.
    void Work();
    void OnConnect() override;
    void OnRead(std::string_view bytes) override;
    void OnDisconnect() override;
    void OnError(bool whileConnecting) override;
    void SocketReady(int socket, bool readable, bool writable);
    void StopWatching();

    // A socket of an HTTP request: a notifier for each direction it waits for.
    struct TWatch {
        std::unique_ptr<QSocketNotifier> Read, Write;
    };

    TQtCrossSocket socket_;
    std::map<int, TWatch> watched_;
    QTimer timer_;
    TLauncherSession* session_ = nullptr;
    std::atomic<bool> wakePosted_ {false};
    int passes_ = 0;
};

} // namespace launchsmith
