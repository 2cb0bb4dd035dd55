#pragma once
// The two pictures the window library's sample page uses by default: the title bar's close
// box and the status bar's resize box. They are drawn here, so the GIF files shipped in
// Samples/img can be made again from this code (tools/dwindowimages).

#include <QImage>

namespace DWindowImages
{

// 16 by 16: a light square with a dark-blue frame and a cross.
QImage closeBox();
// 15 by 15: three blue diagonal grip lines towards the lower right corner, transparent
// elsewhere.
QImage resizeBox();

} // namespace DWindowImages
