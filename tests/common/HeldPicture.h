#pragma once
// A picture format of the tests' own whose reading waits until the test lets it finish,
// so that a test can look at the program while a picture is being read, without
// guessing how long a read takes. A PNG file that carries HeldPicture::Marker in a text
// chunk (fileBytes()) is read by this format; every other file reads as before. The format is
// a static plugin: a test that uses it links tess_test_heldpicture and says
// Q_IMPORT_PLUGIN(HeldPicturePlugin).

#include <QSize>

namespace HeldPicture
{

inline constexpr char Marker[] = "TESSALINE-HELD-PICTURE";
// The size the picture tells and reads as.
inline constexpr QSize Size{40, 20};

// The bytes of such a file.
QByteArray fileBytes();

// What became of the reads so far: how many started, how many of those ran on the
// application's own thread (which the reader does not hold, so that a program that reads
// there does not hang the test), and how many gave up waiting for release().
struct Reads {
    int started = 0;
    int onApplicationThread = 0;
    int gaveUp = 0;
};
Reads reads();

// Reads started from now on wait until release() (or, failing that, until the test's
// longest wait has passed, when they give up).
void hold();
// Lets the waiting reads and those to come finish.
void release();

} // namespace HeldPicture
