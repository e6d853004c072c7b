// Base of the input events handed to listeners.
#pragma once

namespace engine {

class Node;

/// An event lives on the dispatcher's stack for one dispatch; listeners get a
/// pointer they must not keep.
class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    /// Stops delivery to the listeners after the current one.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    /// The node of the scene-graph listener being called, else null (not owned).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;  // not owned
};

}  // namespace engine
