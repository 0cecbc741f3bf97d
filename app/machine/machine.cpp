#include "machine/machine.h"

#include "kit/reduce_motion.h"

Machine::Machine(Store& s, const Report& r, QWidget* parent)
    : PagePlaceholder(PageId::TimeMachine, s, parent), r_(r), reduceMotion_(reduceMotion()) {}
