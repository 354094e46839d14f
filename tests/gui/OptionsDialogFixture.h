#pragma once

// The windows of the program over a fresh program folder, with the options
// window at hand and the dialogs scripted.
#include "app/Forms.h"
#include "gui/MainWindow.h"
#include "core/Conversions.h"
#include "core/strings/StringTable.h"
#include "gui/OptionsDialog.h"
#include "core/UpdateChecker.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class OptionsDialogFixture : public ::testing::Test {
protected:
    // No check in these tests may leave the machine: until a test names its
    // own server, the version server is a closed port on loopback.
    OptionsDialogFixture() { setVersionServer(QStringLiteral("127.0.0.1"), 9); }
    ~OptionsDialogFixture() override { setVersionServer(MakerHost, 80); }

    void TearDown() override
    {
        destroyForms();
        fillDefaultStrings();
    }

    // LANGUAGE/<name>.lng with the given entry lines (UTF-8).
    void language(const QString& name, const char* lines = "STR18 = \xC2\xB6Project?\xC2\xB6\r\n") const
    {
        dir_.write(QStringLiteral("LANGUAGE/") + name + QStringLiteral(".lng"), QByteArray(lines));
    }
    // Copies the shipped language files and flags into LANGUAGE.
    void shipLanguages() const
    {
        const QDir shipped(QStringLiteral(KELVAN_SOURCE_DIR "/resources/lang"));
        QDir().mkpath(dir_.file(QStringLiteral("LANGUAGE")));
        for (const QString& f : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(f), dir_.file(QStringLiteral("LANGUAGE/") + f));
    }
    void picture(const QString& name, const QColor& colour) const
    {
        QImage img(40, 24, QImage::Format_RGB888);
        img.fill(colour);
        img.save(dir_.file(QStringLiteral("LANGUAGE/") + name + QStringLiteral(".bmp")), "BMP");
    }

    void start()
    {
        createForms(dir_.path());
        w_ = Forms.SoftOptions;
    }
    // Opens the options window without a modal loop.
    void open()
    {
        w_->show();
        QCoreApplication::processEvents();
    }

    template<class T = QWidget> T* get(const QString& name) const
    {
        T* p = w_->findChild<T*>(name);
        EXPECT_NE(p, nullptr) << name.toStdString();
        return p;
    }
    template<class T = QWidget> T* main(const QString& name) const
    {
        T* p = Forms.KelvaneFirmWare->findChild<T*>(name);
        EXPECT_NE(p, nullptr) << name.toStdString();
        return p;
    }
    QString Text(const QString& name) const { return Get<QLabel>(name)->text(); }
    bool shown(const QString& name) const { return !get(name)->isHidden(); }
    void clickSlot(int slot) const
    {
        QTest::mouseClick(Get<QLabel>(QStringLiteral("L_Lang%1").arg(slot)), Qt::LeftButton);
    }
    void clickPicture(int slot) const
    {
        QTest::mouseClick(Get<QLabel>(QStringLiteral("Img_Lang%1").arg(slot)), Qt::LeftButton);
    }
    void press(const char* name) const { Get<QAbstractButton>(QLatin1String(name))->click(); }

    // The main window's Options button, with `inside` run in the options
    // window's modal loop (it must close the window).
    void throughOptionsButton(const std::function<void()>& inside) const
    {
        QTimer::singleShot(0, [&] { inside(); });
        Main<QAbstractButton>(QStringLiteral("Btn_Opz"))->click();
    }

    TempExeDir dir_;
    ScopedScriptedDialogs dialogs_;
    OptionsDialog* w_ = nullptr;
};
