// The base of everything the GDI object table holds under a 16-bit handle.
#pragma once

namespace gdi {

enum class ObjectKind { Pen, Brush, Font, Icon, DeviceContext };

class Object {
public:
    explicit Object(ObjectKind kind) : kind_(kind) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind kind() const { return kind_; }
    // Stock objects live for the whole process; DeleteObject leaves them.
    bool stock() const { return stock_; }
    void set_stock() { stock_ = true; }

private:
    ObjectKind kind_;
    bool stock_ = false;
};

}  // namespace gdi
