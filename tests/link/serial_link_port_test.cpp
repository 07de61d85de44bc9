// SPDX-License-Identifier: GPL-3.0-or-later
// The serial port adapter on a pseudo-terminal of the test's own: a late answer discarded between
// the moment the system says it is there and the port's read of it is no lost connection, while a
// line whose other end closes is one.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "link/serial_link_port.h"

namespace velquor {
namespace {

// A pseudo-terminal in raw mode, as the virtual radio sets one up: the test writes the radio's
// bytes into master.
struct Terminal {
    int master = -1, slave = -1;
    QString path;
    Terminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        path = QString::fromLocal8Bit(::ptsname(master));
        slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        termios t{};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
    }
    ~Terminal() {
        if (slave >= 0) ::close(slave);
        if (master >= 0) ::close(master);
    }
    void answer(char byte) const { ASSERT_EQ(::write(master, &byte, 1), 1); }
    // Until the byte is waiting at the port's end of the line.
    bool waiting() const {
        pollfd p{slave, POLLIN, 0};
        return ::poll(&p, 1, 2000) == 1 && (p.revents & POLLIN);
    }
};

struct Events {
    int received = 0, lost = 0;
    explicit Events(SerialLinkPort& link) {
        QObject::connect(&link, &LinkPort::received, [this] { ++received; });
        QObject::connect(&link, &LinkPort::connectionLost, [this] { ++lost; });
    }
};

// A resend discards the waiting input just after the system said an answer was there, before the
// port read it: the read finds nothing. The run goes on; the next answer is received.
TEST(SerialLinkPort, AnAnswerDiscardedBeforeItIsReadLosesNoConnection) {
    Terminal terminal;
    ASSERT_GE(terminal.slave, 0);
    SerialLinkPort link(terminal.path);
    ASSERT_TRUE(link.open().ok);
    Events events(link);
    for (int round = 0; round < 10; ++round) {
        // The discard is due when the event loop next turns, as a send tick is; the answer is
        // already waiting then.
        QTimer::singleShot(0, [&] { link.discardInput(); });
        terminal.answer(0x06);
        ASSERT_TRUE(terminal.waiting());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        ASSERT_TRUE(link.isOpen()) << "round " << round;
    }
    EXPECT_EQ(events.lost, 0);
    terminal.answer(0x06);
    QElapsedTimer waited;
    waited.start();
    while (events.received == 0 && waited.elapsed() < 2000) QCoreApplication::processEvents();
    EXPECT_EQ(events.received, 1);
    std::uint8_t answer[4] = {};
    ASSERT_EQ(link.read(answer), 1u);
    EXPECT_EQ(answer[0], 0x06);
}

// The radio's end of the line closes: the port closes itself and says so once.
TEST(SerialLinkPort, AClosedOtherEndIsALostConnection) {
    auto terminal = std::make_unique<Terminal>();
    ASSERT_GE(terminal->slave, 0);
    SerialLinkPort link(terminal->path);
    ASSERT_TRUE(link.open().ok);
    Events events(link);
    terminal.reset();
    QElapsedTimer waited;
    waited.start();
    while (link.isOpen() && waited.elapsed() < 2000) QCoreApplication::processEvents();
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(events.lost, 1);
}

}  // namespace
}  // namespace velquor
