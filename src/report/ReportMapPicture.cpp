#include "report/ReportMapPicture.h"

#include <QPainter>

QImage reportMapPicture(const IOLinkSlaveTables& tables)
{
    Q_UNUSED(tables);
    // Drawn without text, so it needs no fonts (the companion may run
    // without a display).
    QImage image(400, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    p.setBrush(QColor(0xDD, 0xE8, 0xF4));
    p.drawRect(10, 10, 379, 25);
    p.setBrush(QColor(0xF4, 0xE4, 0xD0));
    p.drawRect(10, 45, 379, 25);
    return image;
}
