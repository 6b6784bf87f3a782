#pragma once

#include <QByteArray>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

// The item of the QML document `qml`, made by `engine` and laid in the
// window's content item; null, its error printed, when it cannot be made.
// The tests of the keyboard's rules read their scenes from such an item.
inline std::unique_ptr<QQuickItem> makeSceneIn(QQmlEngine &engine, QQuickWindow &window, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    std::unique_ptr<QQuickItem> scene(qobject_cast<QQuickItem *>(component.create()));
    if (scene)
        scene->setParentItem(window.contentItem());
    else
        qWarning() << component.errorString();
    return scene;
}
