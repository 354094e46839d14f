/*
 * Builds the download-page address from MakerHost and HardwareCode, and wraps an escaped caption
 * in a link to it for rich-text labels.
 */
#include "i18n/VersionCheck.h"

#include "common/UComon.h"

bool Check_Version()
{
    return false;
}

int Conv_Version(const QString&)
{
    return -1;
}

QString DownloadUrl()
{
    return QStringLiteral("http://") + MakerHost + QStringLiteral("/Home/download/download.asp#") + HardwareCode;
}

QString LinkCaption(const QString& text)
{
    // Only the caption is HTML-escaped; the address is inserted as it stands.
    return QStringLiteral("<a href=\"") + DownloadUrl() + QStringLiteral("\">") + text.toHtmlEscaped() + QStringLiteral("</a>");
}
