#pragma once
// The account screens' storyboard "LoginRegister", built in code: its
// scenes by identifier and the segues between them.
namespace ZUVLoginRegisterStoryboard {

inline constexpr const char* kName = "LoginRegister";

inline constexpr const char* kLoginScene = "loginVc";
inline constexpr const char* kRegisterScene = "registerVC";
inline constexpr const char* kFirstFindPasswordScene = "firstFindPasswordVc";
inline constexpr const char* kSecondFindPasswordScene = "secondFindPasswordVc";

inline constexpr const char* kGotoRegisterSegue = "gotoRegisterVc";
inline constexpr const char* kGotoFindPasswordSegue = "gotoFindPasswordVC";
inline constexpr const char* kGotoSecondFindPasswordSegue = "gotoSecondFindPasswordVC";

// Registers the scenes and segues (from the app's class registration).
void registerStoryboard();

}  // namespace ZUVLoginRegisterStoryboard
