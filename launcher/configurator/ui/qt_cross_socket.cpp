#include "launcher/configurator/ui/qt_cross_socket.h"

namespace launchsmith {

namespace {

// No exception may leave a slot.
template<typename F> void Guarded(F&& f) noexcept
{
    try {
        f();
    } catch (...) {}
}

} // namespace

TQtCrossSocket::TQtCrossSocket(QObject* parent) : QObject(parent)
{
    connect(&socket_, &QTcpSocket::connected, this, [this] {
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
        if (!events_ || closing_) {
            connecting_ = false;
            return;
        }
        // The peer closing the connection is reported as a disconnection, not as an error.
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;
        const bool whileConnecting = connecting_;
        connecting_ = false;
        Guarded([&] { events_->OnError(whileConnecting); });
    });
}

TQtCrossSocket::~TQtCrossSocket()
{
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
    if (Connected())
        socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void DriveSession(QTimer& timer, TLauncherSession& session)
{
    timer.setInterval(kSessionTickMs);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&session] { Guarded([&] { session.Tick(); }); });
}

} // namespace launchsmith
