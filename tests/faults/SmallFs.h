#pragma once

#include <QString>
#include <QTemporaryDir>

// A small file system of our own (tmpfs) for fault tests: it can be filled
// up or made read-only. Needs the right to mount (root); Available() says
// whether it could be made, and Why() why not.
class SmallFs {
public:
    explicit SmallFs(int kilobytes = 256);
    ~SmallFs();
    bool Available() const { return mounted_; }
    const QString& Why() const { return why_; }
    QString Path() const { return dir_.path(); }
    // Fills the remaining space with a ballast file.
    void Fill();
    // Frees the ballast.
    void Unfill();
    void ReadOnly(bool on);

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString why_;
};
