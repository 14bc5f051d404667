#pragma once

// Switches Qt's accessibility on in a test or benchmark process, as a screen
// reader coming up on the desktop does. Until then Qt makes no accessibility
// events at all (QAccessible::isActive() is false, and updateAccessibility()
// hands nothing to an installed update handler). On a desktop the bridge to
// screen readers turns it on; the offscreen platform has no bridge, and Qt's
// public interface has no switch (QAccessible::setActive only tells the
// observers). So the switch of Qt's platform accessibility is reached through
// the symbols Qt exports for its platform plugins, declared here with the
// members called and nothing else. Qt's own accessibility tests throw the
// same switch, through Qt's private headers (a package of their own here).

#include <QAccessible>
#include <QGuiApplication>

#include <stdexcept>

QT_BEGIN_NAMESPACE
class QPlatformAccessibility {
  public:
    void setActive(bool active);
};
class QPlatformIntegration {
  public:
    // The platform's accessibility; called here without virtual dispatch,
    // which the offscreen platform does not override.
    QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
  public:
    static QPlatformIntegration* platform_integration;
};
QT_END_NAMESPACE

namespace quorvel::test {

// While it lives, Qt's accessibility is on. Needs the application object.
class AccessibilitySwitch {
  public:
    AccessibilitySwitch() {
        if (QGuiApplicationPrivate::platform_integration == nullptr) {
            throw std::logic_error("accessibility needs the application object");
        }
        set(true);
        if (!QAccessible::isActive()) {
            throw std::runtime_error("this platform keeps Qt's accessibility off");
        }
    }
    ~AccessibilitySwitch() { set(false); }
    AccessibilitySwitch(const AccessibilitySwitch&) = delete;
    AccessibilitySwitch& operator=(const AccessibilitySwitch&) = delete;

  private:
    static void set(bool on) {
        QGuiApplicationPrivate::platform_integration->accessibility()->setActive(on);
    }
};

}  // namespace quorvel::test
