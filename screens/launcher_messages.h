#pragma once
// Every box of the launcher with a fixed text, in one table: the text as the program passes it
// (a coded message begins with its code) and when it shows. earcheck lists the table
// (`earcheck --reference`), and the operation guide's message list is held to it.
#include <string_view>

namespace ear {

// At start: the launcher's own path cannot be used (its detail lines say why and where to go).
inline constexpr char kMsgPlaceRefused[] = "E11このフォルダーからは起動できません。";
// The input checks of the registration screen.
inline constexpr char kMsgNameEmpty[] = "E11氏名を入力して下さい。";
inline constexpr char kMsgNameForbiddenChar[] = "E11氏名に使用できない文字が含まれています。";
inline constexpr char kMsgNameTooLong[] = "E11氏名が長すぎるため、受験者用フォルダーを作成できません。";
inline constexpr char kMsgVenueCodeEmpty[] = "E11会場コードを入力してください。";
inline constexpr char kMsgVenueCodeInvalid[] = "E11会場コードは半角で5文字としてください。";
inline constexpr char kMsgCandidateNumberEmpty[] = "E11受験番号を入力してください。";
inline constexpr char kMsgCandidateNumberInvalid[] = "E11受験番号は数値で入力してください。";
// The hand-over and the self-removal.
inline constexpr char kMsgIniWriteFailed[] = "E11システム情報の書き込みに失敗しました。";
inline constexpr char kMsgIniFailed[] = "E11iniファイルの取得に失敗しました。";
inline constexpr char kMsgDeployFailed[] = "E11受験プログラムの展開に失敗しました。";
inline constexpr char kMsgBatchFailed[] = "E11バッチファイルの実行に失敗しました。";
// Ours: the exam window did not show within kExamWindowTimeoutMs.
inline constexpr char kMsgExamStartUnconfirmed[] = "E11受験プログラムの起動を確認できませんでした。";
// The information box of a run with "-debug" (no code: the standard information dialog).
inline constexpr char kDebugNotice[] = "デバッグ中は削除できません．　";

struct LauncherMessage {
  const char* text;  // as passed to the box: a coded message with its code
  const char* when;  // what makes the launcher show it (earcheck's words)
};

// One row a message.
inline constexpr LauncherMessage kLauncherMessages[] = {
    {kMsgPlaceRefused, "ランチャーのパスに Shift-JIS にない文字がある、259 バイトを超える、または上のフォルダーの名前に「%」が 2 つ以上ある"},
    {kMsgVenueCodeEmpty, "会場モードで、会場コードを空のまま登録しようとした"},
    {kMsgVenueCodeInvalid, "会場コードが、整数として読める半角 5 文字ではない"},
    {kMsgCandidateNumberEmpty, "会場モードで、受験番号を空のまま登録しようとした"},
    {kMsgCandidateNumberInvalid, "受験番号が整数として読めない、範囲を超える、または -999999"},
    {kMsgNameEmpty, "氏名モードで、姓か名が空"},
    {kMsgNameForbiddenChar, "姓か名に、ファイル名に使えない文字か Shift-JIS にない文字がある"},
    {kMsgNameTooLong, "氏名モードで、受験者フォルダーの中のパスが 259 バイトを超える"},
    {kMsgDeployFailed, "パッケージの値がファイル名に使えない、会場モードでパスが 259 バイトを超える、または試験プログラムが見つからない"},
    {kMsgIniFailed, "設定を読めない、またはパッケージのフォルダーの名前を変えられない"},
    {kMsgIniWriteFailed, "受験者の情報を設定ファイルに書き込めない"},
    {kMsgBatchFailed, "起動用か削除用のバッチファイルを書けない・実行できない、またはパッケージを削除しきれない"},
    {kMsgExamStartUnconfirmed, "試験プログラムの画面が 2 分待っても現れない"},
    {kDebugNotice, "-debug で起動し、登録を終えたか閉じた"},
};

// The code of a coded message ("E11"); empty for a text without one.
constexpr std::string_view MessageCode(std::string_view text) {
  return text.size() > 3 && text[0] >= 'A' && text[0] <= 'Z' && text[1] >= '0' && text[1] <= '9' &&
                 text[2] >= '0' && text[2] <= '9'
             ? text.substr(0, 3)
             : std::string_view();
}

}  // namespace ear
