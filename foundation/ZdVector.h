// The library's index-checked vectors of pointers.
//
// Guarantees:
// - ZdVector<T>: a growable vector; every index is checked and an index
//   outside it raises ZdException "Index %d out of range; array is from %d
//   to %d" (module "ZdVector").  It does not own what its elements point at.
// - ZdPointerVector<T, Base>: owns its elements.  Removing an element or
//   destroying the vector deletes the object; copying the vector clones every
//   element (call-path entry "InplaceCopy() of ZdPointerVector"), and a copy
//   that fails half-way leaves no element owned twice.
// - ZdSortedVector<T, Base, Less, Equal>: keeps its elements in the order of
//   Less; a new element goes to the first place whose element does not
//   compare lower than it, and Find looks an element up by Equal.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ZdException.h"

template <class T>
class ZdVector {
 public:
  ZdVector() = default;
  ZdVector(const ZdVector&) = default;
  ZdVector& operator=(const ZdVector&) = default;
  virtual ~ZdVector() = default;

  int32_t GetNumElements() const { return static_cast<int32_t>(elements_.size()); }
  bool GetIsEmpty() const { return elements_.empty(); }

  const T& GetElement(int32_t index) const { return elements_[CheckIndex(index)]; }
  T& GetElement(int32_t index) { return elements_[CheckIndex(index)]; }
  const T& operator[](int32_t index) const { return GetElement(index); }
  T& operator[](int32_t index) { return GetElement(index); }

  void AddElement(const T& element) { elements_.push_back(element); }
  // Inserts before `index`; `index` equal to the count appends.
  void InsertElement(int32_t index, const T& element) {
    if (index != GetNumElements()) CheckIndex(index);
    elements_.insert(elements_.begin() + index, element);
  }
  void SetElement(int32_t index, const T& element) { elements_[CheckIndex(index)] = element; }
  void RemoveElement(int32_t index) { elements_.erase(elements_.begin() + CheckIndex(index)); }
  void RemoveAllElements() { elements_.clear(); }

 protected:
  size_t CheckIndex(int32_t index) const {
    if (index < 0 || index >= GetNumElements())
      ThrowZdException("Index %d out of range; array is from %d to %d", "ZdVector", static_cast<int>(index), 0,
                       static_cast<int>(GetNumElements()) - 1);
    return static_cast<size_t>(index);
  }

  std::vector<T> elements_;
};

template <class T, class Base = ZdVector<T*>>
class ZdPointerVector : public Base {
 public:
  ZdPointerVector() = default;
  ZdPointerVector(const ZdPointerVector& other) : Base(other) { InplaceCopy(); }
  ZdPointerVector& operator=(const ZdPointerVector& other) {
    if (this != &other) {
      DeleteAll();
      Base::operator=(other);
      InplaceCopy();
    }
    return *this;
  }
  ~ZdPointerVector() override { DeleteAll(); }

  // Replaces the element at `index`, deleting the old one.
  void SetElement(int32_t index, T* element) {
    T*& slot = this->GetElement(index);
    if (slot != element) delete slot;
    slot = element;
  }
  void RemoveElement(int32_t index) {
    delete this->GetElement(index);
    Base::RemoveElement(index);
  }
  void RemoveAllElements() { DeleteAll(); }
  // Takes the element at `index` out of the vector without deleting it; the
  // caller owns it.
  T* ReleaseElement(int32_t index) {
    T* element = this->GetElement(index);
    Base::RemoveElement(index);
    return element;
  }

 private:
  void DeleteAll() {
    for (T* element : this->elements_) delete element;
    this->elements_.clear();
  }

  // Replaces every (borrowed) pointer by a clone of its element.
  void InplaceCopy() {
    ZdCallPath("InplaceCopy()", "ZdPointerVector", [&] {
      std::vector<T*> clones;
      clones.reserve(this->elements_.size());
      try {
        for (T* element : this->elements_) clones.push_back(element == nullptr ? nullptr : element->Clone());
      } catch (...) {
        for (T* clone : clones) delete clone;
        this->elements_.clear();
        throw;
      }
      this->elements_.swap(clones);
    });
  }
};

template <class T>
struct ZdPredicateLess {
  bool operator()(const T* left, const T* right) const { return *left < *right; }
};

template <class T>
struct ZdPredicateEqual {
  bool operator()(const T* left, const T* right) const { return *left == *right; }
};

template <class Element, class Base, class Less, class Equal>
class ZdSortedVector : public Base {
 public:
  // Inserts at the first place whose element does not compare lower than
  // `element`; returns that index.
  int32_t AddElement(const Element& element) {
    int32_t index = LowerBound(element);
    Base::InsertElement(index, element);
    return index;
  }

  // Index of an element equal to `key`, or -1.
  int32_t Find(const Element& key) const {
    int32_t index = LowerBound(key);
    if (index < this->GetNumElements() && Equal()(this->elements_[static_cast<size_t>(index)], key)) return index;
    return -1;
  }

  int32_t LowerBound(const Element& key) const {
    auto place = std::lower_bound(this->elements_.begin(), this->elements_.end(), key, Less());
    return static_cast<int32_t>(place - this->elements_.begin());
  }

 private:
  // Placing elements by index would break the order.
  using Base::InsertElement;
  using Base::SetElement;
};
