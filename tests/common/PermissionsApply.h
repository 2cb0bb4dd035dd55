#pragma once
// File permissions that bind a test even when it runs as root.
//
// Root reads and enters any folder through two capabilities. While a PermissionsApply
// lives, the calling thread (and every thread it starts meanwhile, such as a scan's
// worker) does without them, so a folder with mode 000 cannot be listed. Only the
// effective set is lowered: the destructor raises it again. Other users need nothing.

#include <QString>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class PermissionsApply
{
public:
    PermissionsApply()
    {
        if (::geteuid() != 0)
            return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            m_reason = QStringLiteral("capget failed");
            return;
        }
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        if (::syscall(SYS_capset, &m_header, lowered) != 0) {
            m_reason = QStringLiteral("capset failed");
            return;
        }
        m_lowered = true;
    }
    ~PermissionsApply()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionsApply(const PermissionsApply &) = delete;
    PermissionsApply &operator=(const PermissionsApply &) = delete;

    // Empty when permissions now bind this thread.
    QString reason() const { return m_reason; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
    QString m_reason;
};
