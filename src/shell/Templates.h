#pragma once
// The user's page templates live in the program folder's "Templates/"; the starter
// pages the program ships are copied there the first time the folder is wanted, and a
// user's own folder is never touched.

#include <QString>

// The templates folder with a trailing "/", seeded with the shipped starter pages
// when the user has no templates folder yet.
QString TemplatesFolder();
