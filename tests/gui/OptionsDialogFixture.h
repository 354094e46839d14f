#pragma once

// The options window over a fresh program folder, alone or as the main
// window's, with the dialogs scripted.
#include "core/AppContext.h"
#include "core/UpdateChecker.h"
#include "gui/MainWindow.h"
#include "gui/OptionsDialog.h"
#include "support/Modal.h"
#include "support/ScriptedDialogs.h"
#include "support/TempExeDir.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

class OptionsDialogFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        // A failing test may leave a modal window open.
        closeOpenModals();
        alone_.reset();
        main_.reset();
    }

    AppContext& ctx() { return dir_.ctx(); }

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

    // The options window by itself, with a version checker of its own.
    void startAlone()
    {
        alone_ = std::make_unique<OptionsDialog>(ctx());
        w_ = alone_.get();
    }
    // The main window and its options window. The main window creates that
    // on first use: it is opened once through the Options button and
    // cancelled.
    void start()
    {
        main_ = std::make_unique<MainWindow>(ctx());
        throughOptionsButton([&] { press("Btn_Cancel"); });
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
    template<class T = QWidget> T* inMain(const QString& name) const
    {
        T* p = main_->findChild<T*>(name);
        EXPECT_NE(p, nullptr) << name.toStdString();
        return p;
    }
    QString text(const QString& name) const { return get<QLabel>(name)->text(); }
    bool shown(const QString& name) const { return !get(name)->isHidden(); }
    void clickSlot(int slot) const
    {
        QTest::mouseClick(get<QLabel>(QStringLiteral("L_Lang%1").arg(slot)), Qt::LeftButton);
    }
    void clickPicture(int slot) const
    {
        QTest::mouseClick(get<QLabel>(QStringLiteral("Img_Lang%1").arg(slot)), Qt::LeftButton);
    }
    void press(const char* name) const { get<QAbstractButton>(QLatin1String(name))->click(); }

    // The main window's Options button, with `inside` run in the options
    // window's modal loop (it must close the window).
    void throughOptionsButton(const std::function<void()>& inside)
    {
        QTimer::singleShot(0, [&] {
            w_ = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
            if (!w_) {
                ADD_FAILURE() << "the Options button opened no options window";
                closeOpenModals();
                return;
            }
            inside();
        });
        inMain<QAbstractButton>(QStringLiteral("Btn_Opz"))->click();
    }

    TempExeDir dir_;
    ScopedScriptedDialogs dialogs_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<OptionsDialog> alone_;
    OptionsDialog* w_ = nullptr;
};
