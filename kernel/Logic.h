#pragma once

#include <QObject>

class oKiro;

// Words the logic functions and channels of both devices. Not built yet.
class Logic : public QObject
{
    Q_OBJECT
public:
    explicit Logic(QObject *parent = nullptr) : QObject(parent) {}
    Logic(oKiro *kernel, QByteArray *imageSet, QObject *parent)
        : QObject(parent), m_kernel(kernel), m_imageSet(imageSet) {}

private:
    oKiro *m_kernel = nullptr;
    QByteArray *m_imageSet = nullptr;
};
