// The singleton template every manager of the game uses.
#pragma once

namespace lum {

/// Base for singletons that are not engine objects.
class SingletonBase {
public:
    virtual ~SingletonBase() = default;
};

/// T derives from Singleton<T, Base>. The instance is created with new on the
/// first getInstance() and owned by sm_pInst, even when Base is a
/// reference-counted engine object: destroyInstance() deletes it. Main
/// thread only; there is no locking.
template <class T, class Base>
class Singleton : public Base {
public:
    static T* getInstance() {
        if (!sm_pInst) sm_pInst = new T();
        return sm_pInst;
    }
    /// The instance if one exists, without creating it.
    static T* peekInstance() { return sm_pInst; }
    /// Deletes the instance (if any) and clears the pointer.
    static void destroyInstance() {
        T* inst = sm_pInst;
        sm_pInst = nullptr;
        delete inst;
    }

    static T* sm_pInst;

protected:
    Singleton() = default;
};

template <class T, class Base>
T* Singleton<T, Base>::sm_pInst = nullptr;

}  // namespace lum
