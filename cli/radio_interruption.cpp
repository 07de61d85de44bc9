// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/radio_interruption.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace velquor::cli {

// Carries a signal out of its handler, where little may safely be called, into ordinary event loop
// code. The handler sends the signal number through a socket pair, and a notifier on the other end
// restores the previous actions and then runs the callback. The write end is static because a
// handler receives no object, so one Interruption at a time can be in use.
volatile std::sig_atomic_t g_waitingForAnswer = 0;

Interruption::Interruption(std::function<void(int signal)> onInterrupt)
    : onInterrupt_(std::move(onInterrupt)) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) {
        fds_[0] = fds_[1] = -1;
        return;  // without the pair Ctrl+C ends the program as it always would
    }
    writeEnd_ = fds_[1];
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        // Each byte is the number of a signal caught; the first one decides.
        char drained[16];
        int signal = 0;
        // The non-blocking read returns -1 once the pair is empty, which ends the loop instead of
        // stalling the event loop.
        for (ssize_t n; (n = ::read(fds_[0], drained, sizeof drained)) > 0;)
            if (!signal) signal = drained[0];
        restore();
        notifier_->setEnabled(false);
        onInterrupt_(signal ? signal : SIGINT);
    });
    struct sigaction action {};
    action.sa_handler = [](int signal) {
        // The signal is blocked while its handler runs, so the raised one takes its default action
        // on return.
        if (g_waitingForAnswer) {
            ::signal(signal, SIG_DFL);
            ::raise(signal);
            return;
        }
        const char byte = static_cast<char>(signal);
        // A failed write would otherwise change errno under the interrupted code.
        const int saved = errno;
        (void)!::write(writeEnd_, &byte, 1);
        errno = saved;
    };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    installed_ = ::sigaction(SIGINT, &action, &oldInt_) == 0 &&
                 ::sigaction(SIGTERM, &action, &oldTerm_) == 0 &&
                 ::sigaction(SIGHUP, &action, &oldHup_) == 0 &&
                 ::sigaction(SIGQUIT, &action, &oldQuit_) == 0;
}

Interruption::~Interruption() {
    restore();
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
    for (int fd : fds_)
        if (fd >= 0) ::close(fd);
    writeEnd_ = -1;
}

void Interruption::restore() {
    if (!installed_) return;
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    ::sigaction(SIGHUP, &oldHup_, nullptr);
    ::sigaction(SIGQUIT, &oldQuit_, nullptr);
    installed_ = false;
}

}  // namespace velquor::cli
