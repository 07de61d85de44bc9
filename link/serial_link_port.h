// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clone run's port on a real serial device or a pseudo-terminal, through QSerialPort.

#include <QSerialPort>

#include "link/link_port.h"

namespace velquor {

class SerialLinkPort : public LinkPort {
    Q_OBJECT
public:
    // device: a path such as /dev/ttyUSB0, /dev/pts/4 or a symlink to either.
    explicit SerialLinkPort(QString device, QObject* parent = nullptr);
    ~SerialLinkPort() override;

    PortOpenResult open() override;
    bool isOpen() const override { return port_.isOpen(); }
    void close() override;
    void send(std::span<const std::uint8_t> bytes) override;
    std::size_t read(std::span<std::uint8_t> into) override;
    void discardInput() override { port_.clear(QSerialPort::Input); }
    void discardOutput() override { port_.clear(QSerialPort::Output); }
    QString deviceName() const override { return device_; }

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);

    QString device_;
    QSerialPort port_;
};

// What went wrong when a port could not be opened, and what to do about it. accessDenied: the
// user may not read and write the device (as opposed to another program holding its lock);
// group: the group that owns the device.
QString PortOpenErrorText(const QString& device, QSerialPort::SerialPortError error,
                          const QString& platformText, bool accessDenied, const QString& group);

}  // namespace velquor
