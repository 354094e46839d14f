#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

// Key presses into the four byte fields of one address, as a user makes
// them: '<' is Backspace, every other character is typed; `paste` is put on
// the clipboard and pasted with Ctrl+V first.
struct AddressCase {
    const char* what;
    int startByte;
    const char* paste;
    const char* keys;
    std::array<const char*, 4> expected;
    int focusByte;  // the byte that has the focus afterwards
};

inline const AddressCase kAddressCases[] = {
    {"a whole address typed from the first byte", 0, "", "127.0.0.1", {"127", "0", "0", "1"}, 3},
    {"a dot selects the next byte, typing replaces it", 0, "", "10.1", {"10", "1", "2", "205"}, 1},
    {"a dot in the last byte is not inserted", 2, "", "7.8.9", {"192", "168", "7", "89"}, 3},
    {"a pasted address fills all four", 0, "172.16.5.9", "", {"172", "16", "5", "9"}, 3},
    {"a pasted part fills from the byte it lands in", 1, " 16.5 ", "", {"192", "16", "5", "205"}, 2},
    {"a pasted word is pasted as text", 1, "x", "", {"192", "x", "2", "205"}, 1},
    {"Backspace in an empty byte goes back", 2, "", "<<<4", {"192", "164", "", "205"}, 1},
    {"Backspace in the first byte stays", 0, "", "<<", {"", "168", "2", "205"}, 0},
};

// Runs one case on fields prefilled with 192.168.2.205.
inline void runAddressCase(QWidget* window, const std::array<QLineEdit*, 4>& fields, const AddressCase& c)
{
    const char* start[4] = {"192", "168", "2", "205"};
    for (int i = 0; i < 4; ++i)
        fields[static_cast<size_t>(i)]->setText(QLatin1String(start[i]));
    QLineEdit* first = fields[static_cast<size_t>(c.startByte)];
    // As Tab brings the focus: the byte's text selected.
    first->setFocus(Qt::TabFocusReason);
    first->selectAll();
    if (*c.paste) {
        QApplication::clipboard()->setText(QLatin1String(c.paste));
        QTest::keyClick(window->focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }
    for (const char* k = c.keys; *k; ++k) {
        if (*k == '<')
            QTest::keyClick(window->focusWidget(), Qt::Key_Backspace);
        else
            QTest::keyClick(window->focusWidget(), *k);
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fields[static_cast<size_t>(i)]->text(), QLatin1String(c.expected[static_cast<size_t>(i)]))
            << c.what << ", byte " << i + 1;
    EXPECT_EQ(window->focusWidget(), fields[static_cast<size_t>(c.focusByte)]) << c.what;
}
