#pragma once

#include <QApplication>

// The program's application object. Files that the operating system opens
// with the running program arrive as file-open events; their paths go to the
// single-instance guard, where the kernel's poll picks them up exactly like
// a path handed over by a second start.
class MyMacApplication : public QApplication
{
public:
    MyMacApplication(int &argc, char **argv);
    ~MyMacApplication() override;

protected:
    bool event(QEvent *event) override;
};
