#pragma once
// The list-cache connection on QTcpSocket: its signals become the client's socket events, on the
// thread that owns the socket (the user-interface thread); and the timer that drives the session.
#include "launcher/configurator/launcher_session.h"
#include "launcher/configurator/list_cache_client.h"

#include <QObject>
#include <QTcpSocket>
#include <QTimer>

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

// Makes `timer` drive the session every kSessionTickMs once the caller starts it.
void DriveSession(QTimer& timer, TLauncherSession& session);

} // namespace launchsmith
