/*
 * Holds one xcb connection and answers questions about a window by reading its properties and
 * geometry with blocking requests: whose it is by _NET_WM_PID, whether its _NET_WM_WINDOW_TYPE
 * list names the splash type, and whether it is at least 50 by 50 pixels. openWith must run first,
 * since it sets the connection, the root and the three atoms the other queries use. Subclasses
 * wait on the connection's descriptor with waitForEvent and read the events themselves, and drain
 * throws away whatever is queued.
 */
#pragma once
// A connection to the X server that watches the windows a measured program maps:
// whose they are, whether they are its splash, whether they are big enough to be
// what the user sees.

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>

class XWindows
{
public:
    XWindows() = default;
    XWindows(const XWindows &) = delete;
    XWindows &operator=(const XWindows &) = delete;

    ~XWindows()
    {
        // Only a connection made by openWith is closed.
        if (m_connection)
            xcb_disconnect(m_connection);
    }

    // Connects to display (the default one when null) and listens on the root window
    // with the given event mask.
    bool openWith(uint32_t rootEventMask, const char *display = nullptr)
    {
        m_connection = xcb_connect(display, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        // Only the first screen's root is watched.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &rootEventMask);
        m_pidAtom = atom("_NET_WM_PID");
        m_typeAtom = atom("_NET_WM_WINDOW_TYPE");
        m_splashAtom = atom("_NET_WM_WINDOW_TYPE_SPLASH");
        // The event-mask change has no reply to push it out, so it is flushed here.
        xcb_flush(m_connection);
        return true;
    }

    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            free(event);
    }

protected:
    void waitForEvent(int ms)
    {
        // Returns once the descriptor is readable or ms has passed; nothing is read here, so the
        // caller polls for the events afterwards.
        pollfd wait{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&wait, 1, ms);
    }

    xcb_atom_t atom(const char *name)
    {
        // With only_if_exists set to 0 the server creates a missing atom, so NONE comes back only
        // when the reply fails.
        auto cookie = xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    QByteArray property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t &format)
    {
        // Asks for at most 1024 four-byte units from offset 0, so a longer value is cut off.
        auto cookie = xcb_get_property(m_connection, 0, window, property, type, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &free);
        if (!reply)
            return {};
        format = reply->format;
        const int length = xcb_get_property_value_length(reply.get());
        return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
    }

    QList<quint32> cardinals(xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
    {
        uint8_t format = 0;
        const QByteArray value = property(window, name, type, format);
        QList<quint32> result;
        // A missing property or a failed reply also ends here, because format then stays 0.
        if (format != 32)
            return result;
        // Only whole 32-bit items are taken: a 12-byte value gives three, and a trailing partial
        // item is dropped.
        for (qsizetype i = 0; i + 4 <= value.size(); i += 4) {
            quint32 v;
            std::memcpy(&v, value.constData() + i, 4);
            result.append(v);
        }
        return result;
    }

    bool ownedBy(xcb_window_t window, qint64 pid)
    {
        const auto values = cardinals(window, m_pidAtom, XCB_ATOM_CARDINAL);
        // A window without _NET_WM_PID is owned by no pid.
        return !values.empty() && qint64(values.front()) == pid;
    }

    bool isSplash(xcb_window_t window) { return cardinals(window, m_typeAtom, XCB_ATOM_ATOM).contains(m_splashAtom); }

    // Helper windows of one pixel or so are not what the user sees.
    bool bigEnough(xcb_window_t window)
    {
        auto cookie = xcb_get_geometry(m_connection, window);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> reply(
            xcb_get_geometry_reply(m_connection, cookie, nullptr), &free);
        // Both sides must reach 50, so a 1x1 or a 200x10 window fails, as does a failed reply.
        return reply && reply->width >= 50 && reply->height >= 50;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;

private:
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    xcb_atom_t m_typeAtom = XCB_ATOM_NONE;
    xcb_atom_t m_splashAtom = XCB_ATOM_NONE;
};
