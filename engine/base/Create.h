// Building engine objects: construct, initialise, hand the first reference to the release
// pool, or give null (and free the half-built object) when the initialiser fails. Every
// `create(...)` goes through here, so none writes that dance out by hand.
//
//   class Page : public qe::Creatable<Page, qe::Layer> {   // Page::create(3) for free:
//   public:                                                //   Page(3), then init()
//       explicit Page(int letters);
//       bool init() override;
//   };
//   class Tile : public qe::Creatable<Tile, qe::Layer> {   // Tile::create('a', 1.5f):
//   public:                                                //   Tile(), then init('a', 1.5f)
//       using Layer::init;
//       bool init(char letter, float scale);
//   };
//   qe::make<Tile>('a', 1.5f);                             // the same, as a free function
//   qe::make<Tile>(&Tile::initWithLetter, 'a', 1.5f);      // a named initialiser
//
// Pitfall: an `init(...)` with arguments hides the base's virtual `init()`, which our
// warnings (-Woverloaded-virtual) refuse; say `using Base::init;` as Tile does, or take
// the arguments in the constructor as Page does. make() needs the constructor and the
// initialiser public.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace qe {

namespace detail {

template <class T>
T* finishBuild(T* object, bool built) {
    if (!built) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace detail

// make<T>(args...): T() then init(args...) when T has such an initialiser; otherwise
// T(args...) then init(). Autoreleased; null when the initialiser returns false.
template <class T, class... Args>
T* make(Args&&... args) {
    if constexpr (requires(T & t) {
                      { t.init(std::forward<Args>(args)...) } -> std::convertible_to<bool>;
                  }) {
        T* object = new T();
        return detail::finishBuild(object, object->init(std::forward<Args>(args)...));
    } else {
        static_assert(std::is_constructible_v<T, Args...>,
                      "make<T>(args...): T has neither init(args...) nor a constructor T(args...)");
        T* object = new T(std::forward<Args>(args)...);
        return detail::finishBuild(object, object->init());
    }
}

// make<T>(&T::initWithX, args...): T() then the named initialiser with `args`.
template <class T, class C, class... Params, class... Args>
requires std::derived_from<T, C> T* make(bool (C::*initialiser)(Params...), Args&&... args) {
    T* object = new T();
    return detail::finishBuild(object, (object->*initialiser)(std::forward<Args>(args)...));
}

// Gives T a `static T* create(args...)` that is make<T>(args...), on top of Base. It hides
// the base's own create, so `Tile::create(...)` always makes a Tile.
template <class T, class Base>
class Creatable : public Base {
public:
    template <class... Args>
    static T* create(Args&&... args) {
        return make<T>(std::forward<Args>(args)...);
    }

protected:
    using Base::Base;
};

}  // namespace qe
