#pragma once

#include <QString>

// Asks the maker's web server whether a newer version is published.
bool Check_Version();
// "VER. 1.002" (or "1.002") to 1002; -1 when invalid.
int Conv_Version(const QString& Ver_str);
// The download page offered when an update is found.
QString DownloadUrl();
// The anchor caption of a link label: <a href="link">text</a>.
QString LinkCaption(const QString& text);
