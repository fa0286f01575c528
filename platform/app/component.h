// Components with an owner: the owner lists its components in creation order, destroys them
// when it goes, and tells them when it has finished loading (Loaded).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

// An event is a method pointer that may be unassigned; calling an unassigned one does nothing.
template <class... Args>
class TEvent {
 public:
  TEvent() = default;
  template <class F>
  TEvent(F handler) : handler_(std::move(handler)) {}
  explicit operator bool() const { return static_cast<bool>(handler_); }
  void operator()(Args... args) const {
    if (handler_) handler_(std::forward<Args>(args)...);
  }
  void Clear() { handler_ = nullptr; }

 private:
  std::function<void(Args...)> handler_;
};

class TComponent;
using TNotifyEvent = TEvent<TComponent*>;

class TComponent {
 public:
  explicit TComponent(TComponent* owner);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(static_cast<std::size_t>(index)); }
  // Takes a component out of this owner's list (it is then no longer destroyed with it).
  void RemoveComponent(TComponent* component);

  // Destroys the owned components, the last created first. Owners whose own parts those
  // components use (a form's window) call it first thing in their destructor.
  void DestroyComponents();
  // True once the component has begun to destroy its components (it is going away).
  bool Destroying() const { return destroying_; }

  // Called once the owner has created and configured all its components.
  virtual void Loaded() {}
  // Whether the component is being edited in a form designer (never, in a running program).
  bool Designing() const { return false; }

  std::string Name;

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
  bool destroying_ = false;
};

// Finds the owned components of type T (derived types included), in the owner's order.
template <class T>
std::vector<T*> ComponentsOfType(const TComponent& owner) {
  std::vector<T*> found;
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (auto* c = dynamic_cast<T*>(owner.Components(i))) found.push_back(c);
  }
  return found;
}

}  // namespace app
