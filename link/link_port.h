// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial line as the clone run's Qt adapter sees it: open, send, take the waiting bytes,
// discard, close, and a receive event whenever bytes arrive. The QSerialPort adapter speaks it to
// a real port or a pseudo-terminal. How many bytes make an answer is the clone engine's business,
// not the port's.

#include <QObject>
#include <QString>
#include <cstdint>
#include <span>

namespace velquor {

struct PortOpenResult {
    bool ok = false;
    // The platform's text for the failure, with the device and, where it helps, what to do
    // about it ("... add your user to the group dialout ...").
    QString error;
};

class LinkPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~LinkPort() override = default;

    // Opens the port at 9600 baud, no parity, 8 data bits, 2 stop bits, no flow control, with a
    // receive buffer of 1024 bytes. The modem lines are left as the driver has them.
    virtual PortOpenResult open() = 0;
    virtual bool isOpen() const = 0;
    // Lets bytes already handed to send() go out, then closes. Harmless when closed.
    virtual void close() = 0;

    virtual void send(std::span<const std::uint8_t> bytes) = 0;
    // Takes and removes up to into.size() of the bytes that have arrived; returns how many.
    virtual std::size_t read(std::span<std::uint8_t> into) = 0;
    virtual void discardInput() = 0;
    virtual void discardOutput() = 0;

    // Where the port leads, for messages ("/dev/ttyUSB0").
    virtual QString deviceName() const = 0;

signals:
    // Bytes have arrived: read() takes them.
    void received();
    // The device went away (cable pulled, the other end of a pseudo-terminal closed). The port
    // has already closed itself, so no flood of errors follows.
    void connectionLost(const QString& why);
};

}  // namespace velquor
