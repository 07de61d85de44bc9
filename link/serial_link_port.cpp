// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial_link_port.h"

#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace velquor {

SerialLinkPort::SerialLinkPort(QString device, QObject* parent)
    : LinkPort(parent), device_(std::move(device)) {
    connect(&port_, &QSerialPort::readyRead, this, &SerialLinkPort::onReadyRead);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialLinkPort::onError);
}

SerialLinkPort::~SerialLinkPort() {
    close();
}

namespace {
QString DeviceGroup(const QString& device) {
    struct stat info {};
    if (::stat(device.toLocal8Bit().constData(), &info) != 0) return {};
    if (const group* g = ::getgrgid(info.st_gid)) return QString::fromLocal8Bit(g->gr_name);
    return QString::number(info.st_gid);
}

bool AccessDenied(const QString& device) {
    return ::access(device.toLocal8Bit().constData(), R_OK | W_OK) != 0 && errno == EACCES;
}

// USB serial adapters hold received bytes back before passing them on (an FTDI chip up to its
// 16 ms latency timer). The clone run waits for the radio's reply to every frame, so over a whole
// read that adds up to about a second. Linux lets a program ask the driver to pass bytes on at
// once. Drivers without the setting and pseudo-terminals refuse; the port works as it is then,
// so a refusal is not worth a word.
void AskForLowLatency([[maybe_unused]] int fd) {
#ifdef __linux__
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0 || (serial.flags & ASYNC_LOW_LATENCY)) return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &serial);
#endif
}
// Whether the line has really gone: the device was unplugged, or the other end of a
// pseudo-terminal closed. QSerialPort reports every read that finds no byte as a ReadError, and
// the system says as much (hang-up) when the line has gone. A read can find no byte on a good line
// too: the system said bytes were waiting, and before the port read them a resend discarded the
// waiting input (the late answer it was resent for). On a pseudo-terminal, whose reads find
// nothing rather than wait, that happens whenever an answer comes just after its reply timer.
bool LineHungUp(int fd) {
    pollfd line{fd, POLLIN, 0};
    return fd < 0 || ::poll(&line, 1, 0) < 0 || (line.revents & (POLLHUP | POLLERR | POLLNVAL));
}
}  // namespace

QString PortOpenErrorText(const QString& device, QSerialPort::SerialPortError error,
                          const QString& platformText, bool accessDenied, const QString& group) {
    QString text = platformText + QStringLiteral(" (") + device + QStringLiteral(")");
    if (error == QSerialPort::PermissionError) {
        if (accessDenied) {
            const QString g = group.isEmpty() ? QStringLiteral("dialout") : group;
            text += QStringLiteral(
                        ".\nYou may not use this port. Add your user to the group %1 "
                        "(sudo usermod -aG %1 $USER), then log out and in again.")
                        .arg(g);
        } else {
            // QSerialPort reports a lock held by another program as a permission error too.
            text +=
                QStringLiteral(".\nAnother program is using this port. Close it and try again.");
        }
    }
    return text;
}

PortOpenResult SerialLinkPort::open() {
    if (port_.isOpen()) return {true, {}};
    port_.setPortName(device_);
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::TwoStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    // QSerialPort has a receive buffer but no send buffer to size; a frame is at most 20 bytes.
    port_.setReadBufferSize(1024);
    if (!port_.open(QIODevice::ReadWrite)) {
        const auto error = port_.error();
        const QString text = PortOpenErrorText(device_, error, port_.errorString(),
                                               AccessDenied(device_), DeviceGroup(device_));
        port_.clearError();
        return {false, text};
    }
    AskForLowLatency(port_.handle());
    port_.clearError();
    return {true, {}};
}

void SerialLinkPort::close() {
    if (!port_.isOpen()) return;
    port_.flush();  // the last frame ("E") must leave before the descriptor closes
    port_.close();
}

void SerialLinkPort::send(std::span<const std::uint8_t> bytes) {
    if (!port_.isOpen()) return;
    port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    port_.flush();  // out now rather than at the next turn of the event loop
}

std::size_t SerialLinkPort::read(std::span<std::uint8_t> into) {
    if (!port_.isOpen() || into.empty()) return 0;
    const qint64 n =
        port_.read(reinterpret_cast<char*>(into.data()), static_cast<qint64>(into.size()));
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

void SerialLinkPort::onReadyRead() {
    emit received();
}

void SerialLinkPort::onError(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::ReadError:
        case QSerialPort::WriteError:
        case QSerialPort::ResourceError: {
            if (!port_.isOpen()) return;
            if (error == QSerialPort::ReadError && !LineHungUp(port_.handle())) {
                port_.clearError();  // nothing was there to read, and the line is as it was
                return;
            }
            // A vanished device keeps signalling ReadError tens of thousands of times a second
            // while the port stays open: close it here, once, and report the loss.
            const QString why = port_.errorString();
            port_.close();
            port_.clearError();
            emit connectionLost(why);
            return;
        }
        default:
            return;
    }
}

}  // namespace velquor
