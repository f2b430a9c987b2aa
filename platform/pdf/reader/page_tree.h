#pragma once
// The page list: the Page leaves of the input's page tree in depth-first,
// left-to-right order, each read into a page handle.

#include <deque>

#include "platform/pdf/model/page.h"
#include "platform/pdf/model/read_context.h"
#include "platform/pdf/reader/resolution_walk.h"

namespace pdf::reader {

// Walks the tree from its root node (an indirect object holding a
// dictionary), appending one page handle per leaf. Each node is visited once,
// so a node listed twice or reached again through a loop of Kids contributes
// nothing the second time. Sets each node's Parent to the node that listed it
// (the root's own Parent is left alone). Throws pdf::Error.
void read_page_tree(model::ReadContext& context, ResolutionWalk& walk, IndirectObject* root,
                    std::deque<model::Page>& pages);

}  // namespace pdf::reader
