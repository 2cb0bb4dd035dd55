#pragma once
// The desktop keyring (Secret Service) for the few secrets the program keeps, such as
// the passwords of the server profiles. Each call waits, with a time-out, for the
// keyring's answer; nothing is ever written anywhere else when the keyring is missing.

#include <QString>

namespace Keyring
{

enum class Status {
    Ok,          // done (read: found)
    NotFound,    // read or delete of an entry that does not exist
    Unavailable, // no keyring answers on this desktop, or it refused
};

struct Result {
    Status status = Status::Unavailable;
    QString secret;  // what a read found
    QString message; // the keyring's reason when it failed
};

// The service name every entry of this program is filed under.
QString serviceName();

Result read(const QString &key);
Result write(const QString &key, const QString &secret);
// Deleting an entry that is not there is NotFound, which callers treat as done.
Result remove(const QString &key);

} // namespace Keyring
