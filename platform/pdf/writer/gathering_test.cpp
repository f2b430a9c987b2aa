// The gathering walk on objects made directly: order of first meeting,
// Parent entries noted and not followed, and chains far deeper than any
// call stack.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pdf/object/heap.h"
#include "platform/pdf/writer/document.h"
#include "platform/pdf/writer/gathering.h"
#include "platform/pdf/writer/writer_test_fixtures.h"

namespace pdf::writer::testing {
namespace {

class Gathering : public ::testing::Test {
 protected:
  Dictionary* dictionary(std::vector<std::pair<std::string, Object*>> entries) {
    Dictionary* d = heap.dictionary();
    for (auto& [key, value] : entries) d->set(key, value);
    return d;
  }
  std::vector<Object*> gathered() const {
    return std::vector<Object*>(document.objects().begin() + 3, document.objects().end());
  }

  Heap heap;
  FixedClock clock;
  CountingRandom random;
  Document document{heap, clock, random};
};

TEST_F(Gathering, AppendsDepthFirstInOrderOfFirstMeeting) {
  IndirectObject* leaf = heap.indirect(9, 0, heap.integer(1));
  Stream* stream = heap.stream(8, 0, dictionary({{"Length", leaf}}), "7 0 R is data, not a reference");
  IndirectObject* shared = heap.indirect(7, 0, heap.array({stream, leaf}));
  IndirectObject* parent = heap.indirect(6, 0, dictionary({{"Kids", shared}}));
  IndirectObject* child = heap.indirect(5, 0, dictionary({{"Parent", parent}, {"Next", shared}}));
  Dictionary* start = dictionary({{"A", heap.array({child, shared})}, {"B", leaf}, {"C", heap.null()}});

  gather(document, start);
  EXPECT_EQ(gathered(), (std::vector<Object*>{child, shared, stream, leaf}));
  EXPECT_EQ(document.pending_parents(), std::vector<Dictionary*>{as<Dictionary>(child->body)})
      << "the Parent names an object not listed";

  // A second walk over the same objects appends nothing; a Parent that is
  // listed by then is not noted again.
  gather(document, parent);
  EXPECT_EQ(gathered(), (std::vector<Object*>{child, shared, stream, leaf, parent}));
  gather(document, child->body);
  EXPECT_EQ(document.pending_parents().size(), 1u);
}

TEST_F(Gathering, ParentEntriesAreNotedNeverFollowed) {
  // Null is left alone; a direct value or an unlisted object is noted.
  IndirectObject* elsewhere = heap.indirect(4, 0, dictionary({{"Secret", heap.indirect(3, 0, heap.null())}}));
  Dictionary* with_null = dictionary({{"Parent", heap.null()}});
  Dictionary* with_direct = dictionary({{"Parent", dictionary({})}});
  Dictionary* with_object = dictionary({{"Parent", elsewhere}});
  gather(document, heap.array({with_null, with_direct, with_object}));
  EXPECT_TRUE(gathered().empty());
  EXPECT_EQ(document.pending_parents(), (std::vector<Dictionary*>{with_direct, with_object}));

  document.settle_pending_parents();
  EXPECT_TRUE(is(with_direct->get("Parent"), Kind::null));
  EXPECT_TRUE(is(with_object->get("Parent"), Kind::null));
}

TEST_F(Gathering, UnresolvedReferencesEndTheWalk) {
  IndirectObject* before = heap.indirect(2, 0, heap.integer(1));
  IndirectObject* after = heap.indirect(3, 0, heap.integer(1));
  try {
    gather(document, heap.array({before, heap.reference(12, 0), after}));
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.text(), "Reference not allowed");
  }
  EXPECT_EQ(gathered(), std::vector<Object*>{before}) << "the first failure ends the walk";

  Dictionary* holder = dictionary({{"Parent", heap.reference(12, 3)}});
  try {
    gather(document, holder);
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.text(), "Parent is a reference object - Cannot be in writer (needs to be resolved) - Ref(12 3)");
  }
  EXPECT_EQ(document.pending_parents(), std::vector<Dictionary*>{holder});
}

TEST_F(Gathering, ChainOfAMillionObjectsNeedsNoCallStack) {
  // Half the chain continues from the last entry of each dictionary, half
  // from the first element of an array whose walk is still open.
  constexpr int kLength = 1'000'000;
  std::vector<IndirectObject*> chain(kLength);
  Object* next = heap.null();
  for (int i = kLength - 1; i >= 0; --i) {
    Object* body = nullptr;
    if (i % 2 == 0) {
      Dictionary* links = heap.dictionary();
      links->set("Next", next);
      body = links;
    } else {
      body = heap.array({next, heap.null()});
    }
    chain[static_cast<std::size_t>(i)] = heap.indirect(i + 1, 0, body);
    next = chain[static_cast<std::size_t>(i)];
  }
  gather(document, dictionary({{"First", chain.front()}}));
  ASSERT_EQ(document.objects().size(), 3u + kLength);
  for (int i = 0; i < kLength; i += 99'999) EXPECT_EQ(chain[static_cast<std::size_t>(i)]->output_position, 4u + i);
  EXPECT_EQ(chain.back()->output_position, 3u + kLength);
}

}  // namespace
}  // namespace pdf::writer::testing
