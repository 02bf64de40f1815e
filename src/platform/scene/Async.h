#pragma once
// AsyncOperation: something a routine can `co_await` until it is done.
//
// The scheduler asks IsDone() once a frame, in the routine phase, whatever the time
// scale. The operation is owned by whoever started it (usually a local of the routine),
// so it is released with the routine's frame, also when the routine ends early.

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    [[nodiscard]] virtual bool IsDone() const = 0;
};
