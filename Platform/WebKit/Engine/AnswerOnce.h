#pragma once
// A completion handed to outside code that must answer exactly once (a
// navigation decision, a script dialog): the wrapper runs the answer at
// most once, and when every copy is dropped without a call it answers
// `fallback` so whoever waits is never left waiting.
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

//   auto done = answerOnce<bool>([](bool confirmed) { ... }, {false});
template <class... Args, class Answer>
std::function<void(Args...)> answerOnce(Answer answer, std::tuple<Args...> fallback) {
    struct Pending {
        std::function<void(Args...)> answer;
        std::tuple<Args...> fallback;
        ~Pending() {
            if (answer) std::apply(std::move(answer), std::move(fallback));
        }
    };
    auto pending = std::make_shared<Pending>();
    pending->answer = std::move(answer);
    pending->fallback = std::move(fallback);
    return [pending](Args... args) {
        auto answer = std::exchange(pending->answer, nullptr);
        if (answer) answer(std::forward<Args>(args)...);
    };
}
