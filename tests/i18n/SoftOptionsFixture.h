#pragma once

// The windows of the program over a fresh program folder, with the options
// window at hand and the dialogs scripted.
#include "app/Forms.h"
#include "app/UKelvaneFirmWare.h"
#include "common/UComon.h"
#include "i18n/ULanguage.h"
#include "i18n/USoftOptions.h"
#include "i18n/VersionCheck.h"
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

class SoftOptionsFixture : public ::testing::Test {
protected:
    // No check in these tests may leave the machine: until a test names its
    // own server, the version server is a closed port on loopback.
    SoftOptionsFixture() { SetVersionServer(QStringLiteral("127.0.0.1"), 9); }
    ~SoftOptionsFixture() override { SetVersionServer(MakerHost, 80); }

    void TearDown() override
    {
        DestroyForms();
        FillDefaultStrings();
    }

    // LANGUAGE/<name>.lng with the given entry lines (UTF-8).
    void Language(const QString& name, const char* lines = "STR18 = \xC2\xB6Project?\xC2\xB6\r\n") const
    {
        dir_.Write(QStringLiteral("LANGUAGE/") + name + QStringLiteral(".lng"), QByteArray(lines));
    }
    // Copies the shipped language files and flags into LANGUAGE.
    void ShipLanguages() const
    {
        const QDir shipped(QStringLiteral(KELVAN_TEST_DATA "/../../resources/lang"));
        QDir().mkpath(dir_.File(QStringLiteral("LANGUAGE")));
        for (const QString& f : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(f), dir_.File(QStringLiteral("LANGUAGE/") + f));
    }
    void Picture(const QString& name, const QColor& colour) const
    {
        QImage img(40, 24, QImage::Format_RGB888);
        img.fill(colour);
        img.save(dir_.File(QStringLiteral("LANGUAGE/") + name + QStringLiteral(".bmp")), "BMP");
    }

    void Start()
    {
        CreateForms(dir_.Path());
        w_ = Forms.SoftOptions;
    }
    // Opens the options window without a modal loop.
    void Open()
    {
        w_->show();
        QCoreApplication::processEvents();
    }

    template<class T = QWidget> T* Get(const QString& name) const
    {
        T* p = w_->findChild<T*>(name);
        EXPECT_NE(p, nullptr) << name.toStdString();
        return p;
    }
    template<class T = QWidget> T* Main(const QString& name) const
    {
        T* p = Forms.KelvaneFirmWare->findChild<T*>(name);
        EXPECT_NE(p, nullptr) << name.toStdString();
        return p;
    }
    QString Text(const QString& name) const { return Get<QLabel>(name)->text(); }
    bool Shown(const QString& name) const { return !Get(name)->isHidden(); }
    void ClickSlot(int slot) const
    {
        QTest::mouseClick(Get<QLabel>(QStringLiteral("L_Lang%1").arg(slot)), Qt::LeftButton);
    }
    void ClickPicture(int slot) const
    {
        QTest::mouseClick(Get<QLabel>(QStringLiteral("Img_Lang%1").arg(slot)), Qt::LeftButton);
    }
    void Press(const char* name) const { Get<QAbstractButton>(QLatin1String(name))->click(); }

    // The main window's Options button, with `inside` run in the options
    // window's modal loop (it must close the window).
    void ThroughOptionsButton(const std::function<void()>& inside) const
    {
        QTimer::singleShot(0, [&] { inside(); });
        Main<QAbstractButton>(QStringLiteral("Btn_Opz"))->click();
    }

    TempExeDir dir_;
    ScopedScriptedDialogs dialogs_;
    TFSoftOptions* w_ = nullptr;
};
