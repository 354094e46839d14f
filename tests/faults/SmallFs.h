#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of our own (tmpfs) for fault tests: it can be filled
// up or made read-only. Needs the right to mount (root); available() says
// whether it could be made, and why() why not.
class SmallFs {
public:
    explicit SmallFs(int kilobytes = 256);
    ~SmallFs();
    bool available() const { return mounted_; }
    const QString& why() const { return why_; }
    QString path() const { return dir_.path(); }
    // Fills the remaining space with a ballast file.
    void fill();
    // Frees the ballast.
    void unfill();
    void readOnly(bool on);

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};
