/*
 * Turns QTcpSocket signals into TCrossSocketEvents calls, and drives a TLauncherSession from the
 * Qt event loop. TQtSessionLoop makes itself the event sink of its own TQtCrossSocket and hands
 * each connection event to the session's list cache. After every event, socket readiness, posted
 * task, wake-up or timer timeout it calls Work, which lets the session run and then re-arms one
 * single-shot timer for the next deadline. closing_ mutes callbacks while Close or the destructor
 * runs. connecting_ tells OnError whether the failure came before a connection was made. Every
 * call into session or sink code goes through Guarded.
 */
#include "launcher/configurator/ui/qt_cross_socket.h"

#include <algorithm>

namespace launchsmith {

namespace {

// No exception may leave a slot.
template<typename F> void Guarded(F&& f) noexcept
{
    // Any exception from f is swallowed, and the caller carries on as if f had returned normally.
    try {
        f();
    } catch (...) {}
}

} // namespace

TQtCrossSocket::TQtCrossSocket(QObject* parent) : QObject(parent)
{
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        // Cleared on success, so a later error reports whileConnecting as false.
        connecting_ = false;
        if (events_ && !closing_)
            Guarded([&] { events_->OnConnect(); });
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] {
        const QByteArray bytes = socket_.readAll();
        if (events_ && !closing_)
            Guarded(
                [&] { events_->OnRead(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))); });
    });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] {
        if (events_ && !closing_)
            Guarded([&] { events_->OnDisconnect(); });
    });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // With no sink, or during Close, only the connecting flag is reset and nothing is
        // reported.
        if (!events_ || closing_) {
            connecting_ = false;
            return;
        }
        // The peer closing the connection is reported as a disconnection, not as an error.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        // Read before clearing: an error raised before connected fires, such as a refused
        // connection, gives OnError(true).
        const bool whileConnecting = connecting_;
        connecting_ = false;
        Guarded([&] { events_->OnError(whileConnecting); });
    });
}

TQtCrossSocket::~TQtCrossSocket()
{
    // The sink is cleared and closing_ is set before disconnecting. Signals the member QTcpSocket
    // emits as it is destroyed then reach no handler.
    events_ = nullptr;
    closing_ = true;
    QObject::disconnect(&socket_, nullptr, this, nullptr);
}

void TQtCrossSocket::Open(const std::string& host, std::uint16_t port)
{
    connecting_ = true;
    socket_.connectToHost(QString::fromStdString(host), port);
}

void TQtCrossSocket::Close()
{
    // closing_ is set only while abort() runs, so the signals abort() emits during the call are
    // muted. Later signals report again.
    closing_ = true;
    socket_.abort();
    closing_ = false;
    connecting_ = false;
}

bool TQtCrossSocket::Active() const
{
    return socket_.state() != QAbstractSocket::UnconnectedState;
}

bool TQtCrossSocket::Connected() const
{
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void TQtCrossSocket::Send(std::string_view bytes)
{
    // Bytes sent before the connection is established, or after it drops, are discarded.
    if (Connected())
        socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TQtSessionLoop::TQtSessionLoop(QObject* parent) : QObject(parent)
{
    // Single-shot: Work re-arms it after each pass, so at most one deadline is pending.
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { Work(); });
    socket_.SetEvents(this);
}

TQtSessionLoop::~TQtSessionLoop()
{
    // The session is cleared first, so any callback arriving during teardown finds no session to
    // call.
    session_ = nullptr;
    socket_.SetEvents(nullptr);
    StopWatching();
}

void TQtSessionLoop::StopWatching()
{
    // A notifier may be the one whose signal runs now: it goes once control is back in the loop.
    for (auto& [socket, watch] : watched_) {
        // Ownership leaves the unique_ptr, so deleteLater, not the map's clear, destroys each
        // notifier.
        for (auto* n : {watch.Read.release(), watch.Write.release()})
            if (n) {
                n->setEnabled(false);
                n->deleteLater();
            }
    }
    watched_.clear();
}

void TQtSessionLoop::WatchSocket(int socket, TSocketInterest interest)
{
    // ReadWrite sets both flags. Read or Write sets one. Any other value sets neither, which drops
    // the socket's entry below.
    const bool read = interest == TSocketInterest::Read || interest == TSocketInterest::ReadWrite;
    const bool write = interest == TSocketInterest::Write || interest == TSocketInterest::ReadWrite;
    // operator[] creates an empty entry for a new socket. It is erased again if no notifier
    // remains.
    TWatch& watch = watched_[socket];
    const auto follow = [&](std::unique_ptr<QSocketNotifier>& n, bool wanted, QSocketNotifier::Type type) {
        if (!wanted) {
            if (n) {
                n->setEnabled(false);
                n.release()->deleteLater();
            }
            return;
        }
        // An existing notifier for this direction is kept, so repeating the same interest adds
        // nothing.
        if (n)
            return;
        n = std::make_unique<QSocketNotifier>(static_cast<qintptr>(socket), type);
        const bool isRead = type == QSocketNotifier::Read;
        // Each notifier reports only its own direction: a read notifier passes readable=true,
        // writable=false.
        connect(n.get(), &QSocketNotifier::activated, this,
                [this, socket, isRead] { SocketReady(socket, isRead, !isRead); });
    };
    follow(watch.Read, read, QSocketNotifier::Read);
    follow(watch.Write, write, QSocketNotifier::Write);
    if (!watch.Read && !watch.Write)
        watched_.erase(socket);
}

void TQtSessionLoop::SocketReady(int socket, bool readable, bool writable)
{
    if (session_)
        Guarded([&] { session_->Requests().SocketReady(socket, readable, writable); });
    Work();
}

void TQtSessionLoop::Post(std::function<void()> task)
{
    // Queued on this object: a task still waiting when the loop goes is dropped unrun.
    QMetaObject::invokeMethod(
        this,
        [this, task = std::move(task)] {
            // Work after the task lets the session act on whatever the task changed.
            Guarded([&] { task(); });
            Work();
        },
        Qt::QueuedConnection);
}

void TQtSessionLoop::Drive(TLauncherSession* session)
{
    session_ = session;
    // A null session stops the timer and drops every notifier, so nothing calls into the previous
    // session again.
    if (!session_) {
        timer_.stop();
        StopWatching();
        return;
    }
    Work();
}

void TQtSessionLoop::Wake()
{
    // Coalesced: many timers started in one handler cost one look.
    bool expected = false;
    // Only the first Wake since the last queued call posts one. Later calls return until that call
    // runs and clears the flag.
    if (!wakePosted_.compare_exchange_strong(expected, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before Work, so a Wake made during Work posts a fresh call.
            wakePosted_.store(false);
            Work();
        },
        Qt::QueuedConnection);
}

void TQtSessionLoop::Work()
{
    if (!session_)
        return;
    ++passes_;
    Guarded([&] { session_->Work(); });
    std::optional<std::int64_t> ms;
    Guarded([&] { ms = session_->MsUntilWork(); });
    // No deadline means the session waits only on events, so the timer stops.
    if (!ms) {
        timer_.stop();
        return;
    }
    // Negative delays become 0 and run on the next loop pass, e.g. -5 gives 0. Delays longer than
    // a day are capped at 86,400,000 ms, which fits in an int.
    timer_.start(static_cast<int>(std::clamp<std::int64_t>(*ms, 0, 24 * 3600 * 1000)));
}

void TQtSessionLoop::OnConnect()
{
    // Each socket event goes to the session's list cache, then Work lets the session act on it.
    if (session_)
        session_->ListCache().OnConnect();
    Work();
}

void TQtSessionLoop::OnRead(std::string_view bytes)
{
    if (session_)
        session_->ListCache().OnRead(bytes);
    Work();
}

void TQtSessionLoop::OnDisconnect()
{
    if (session_)
        session_->ListCache().OnDisconnect();
    Work();
}

void TQtSessionLoop::OnError(bool whileConnecting)
{
    if (session_)
        session_->ListCache().OnError(whileConnecting);
    Work();
}

} // namespace launchsmith
