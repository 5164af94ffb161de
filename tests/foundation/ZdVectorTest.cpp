/*
 * Exercises three layers of container: a plain vector of pointers, an owning vector that deletes
 * and clones what it holds, and a sorted vector built on the owning one. The plain vector is given
 * addresses of locals, so it must not delete them. The other tests follow Item::live through adds,
 * copies and removals, and expect zero once the inner block has destroyed its containers.
 */
#include "ZdVector.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An element that counts live objects, so ownership faults show.
struct Item {
  static inline int live = 0;
  std::string name;
  bool fail_clone = false;
  explicit Item(std::string n) : name(std::move(n)) { ++live; }
  // fail_clone is not copied, so a clone of a failing item can itself be cloned.
  Item(const Item& other) : name(other.name) { ++live; }
  virtual ~Item() { --live; }
  Item* Clone() const {
    if (fail_clone) ThrowZdException("clone failed", "Item");
    return new Item(*this);
  }
  bool operator<(const Item& other) const { return name < other.name; }
  bool operator==(const Item& other) const { return name == other.name; }
};

using Owning = ZdPointerVector<Item, ZdVector<Item*>>;
using Sorted = ZdSortedVector<Item*, Owning, ZdPredicateLess<Item>, ZdPredicateEqual<Item>>;

TEST(ZdVector, IndexOutOfRangeNamesTheBounds) {
  ZdVector<int*> vector;
  int a = 1, b = 2;
  vector.AddElement(&a);
  vector.InsertElement(0, &b);
  // Index 2 equals the count here, so the insert appends; line by line the order becomes b, a, a.
  vector.InsertElement(2, &a);
  EXPECT_EQ(vector.GetNumElements(), 3);
  EXPECT_EQ(vector[0], &b);
  struct Case {
    int32_t index;
    const char* message;
  };
  for (const Case& c : {Case{3, "Index 3 out of range; array is from 0 to 2"},
                        Case{-1, "Index -1 out of range; array is from 0 to 2"}}) {
    try {
      vector.GetElement(c.index);
      ADD_FAILURE();
    } catch (ZdException& error) {
      EXPECT_STREQ(error.GetMessage(), c.message);
      EXPECT_STREQ(error.GetModule(), "ZdVector");
    }
  }
  ZdVector<int*> empty;
  try {
    empty.RemoveElement(0);
    ADD_FAILURE();
  } catch (ZdException& error) {
    // The upper bound shown is the count minus one, hence -1 when empty.
    EXPECT_STREQ(error.GetMessage(), "Index 0 out of range; array is from 0 to -1");
  }
  EXPECT_THROW(empty.InsertElement(1, &a), ZdException);
}

TEST(ZdPointerVector, OwnsAndClonesItsElements) {
  {
    Owning vector;
    vector.AddElement(new Item("a"));
    vector.AddElement(new Item("b"));
    vector.AddElement(new Item("c"));
    vector.RemoveElement(1);
    EXPECT_EQ(Item::live, 2);
    Owning copy(vector);
    EXPECT_EQ(Item::live, 4);
    EXPECT_NE(copy[0], vector[0]);
    EXPECT_EQ(copy[1]->name, "c");
    // Assignment frees the two clones held before and makes two new ones, so the count stays at 4.
    copy = vector;
    EXPECT_EQ(Item::live, 4);
    copy.SetElement(0, new Item("z"));
    EXPECT_EQ(Item::live, 4);
    // Releasing removes the element without deleting it, so the caller must; that leaves 3 live,
    // and emptying the copy leaves the source's 2.
    Item* released = copy.ReleaseElement(0);
    EXPECT_EQ(released->name, "z");
    delete released;
    copy.RemoveAllElements();
    EXPECT_EQ(Item::live, 2);
  }
  EXPECT_EQ(Item::live, 0);
}

TEST(ZdPointerVector, FailedCopyAddsItsEntryAndOwnsNothingTwice) {
  {
    Owning vector;
    vector.AddElement(new Item("a"));
    vector.AddElement(new Item("b"));
    // The first element clones before the second throws, so a half-built copy has a clone to free.
    vector[1]->fail_clone = true;
    try {
      Owning copy(vector);
      ADD_FAILURE();
    } catch (ZdException& error) {
      EXPECT_STREQ(error.GetCallPath(), "InplaceCopy() of ZdPointerVector");
    }
    Owning target;
    target.AddElement(new Item("t"));
    EXPECT_THROW(target = vector, ZdException);
    // The failed assignment leaves the target empty: its old element is gone and no partial clones
    // remain.
    EXPECT_EQ(target.GetNumElements(), 0);
    EXPECT_EQ(Item::live, 2);
  }
  EXPECT_EQ(Item::live, 0);
}

TEST(ZdSortedVector, KeepsOrderAndFindsByEquality) {
  {
    Sorted sorted;
    for (const char* name : {"Hidden", "Required", "System", "ReadOnly"}) sorted.AddElement(new Item(name));
    const char* expected[] = {"Hidden", "ReadOnly", "Required", "System"};
    ASSERT_EQ(sorted.GetNumElements(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(sorted[i]->name, expected[i]);
    Item key("Required");
    EXPECT_EQ(sorted.Find(&key), 2);
    Item missing("Other");
    EXPECT_EQ(sorted.Find(&missing), -1);
    EXPECT_EQ(sorted.AddElement(new Item("Hidden")), 0);  // before an equal element
    sorted.RemoveElement(0);
    // Five were added and one removed, leaving 4, plus the two local search keys.
    EXPECT_EQ(Item::live, 6);
  }
  EXPECT_EQ(Item::live, 0);
}

}  // namespace
