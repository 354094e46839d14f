#pragma once

class AppContext;
class QWidget;

// The commissioning report of the open project: asks where to save it (a
// .pdf or a .html file), writes it and says where. Without an open project
// it says so and asks nothing.
void makeReport(QWidget* parent, AppContext& ctx);
