// The Japanese words tivorn_host uses, one word for one thing, in every Japanese message of
// message_table.h and in the archives' README.ja.txt alike: a user who reads 判定 in the tool
// looks for 判定 in the README. Each term names the thing as the English messages do, the word
// Japanese Windows users know for it (Windows' own where Windows has one), and the other forms
// that must not appear. A form that is part of the word itself is no other form ("フォルダ" inside
// "フォルダー", "Ctrl+C" inside "Ctrl+C キー").
//
// Writing Japanese messages and README text:
// - the polite form (です・ます); short sentences; Windows' own terms;
// - "、" and "。" inside Japanese sentences, never an ASCII "," or ";" (a list of values too:
//   Msg::ListSeparator);
// - a blank between a number and its counter or unit ("1 つ", "15 バイト", "3 秒"), between
//   katakana words of one term ("メール クライアント"), and around ASCII words;
// - line breaks: a Japanese line may break only after "、" or "。" and where the message marks a
//   break between two phrases with {/} ("…調べ、{/}ウィンドウが現れたとき"), never inside a word,
//   between a number and its counter, or before a particle ("Retreive/は" is wrong).
#pragma once

struct GlossaryTerm {
    const wchar_t* thing;       // what it is, as the English messages say it
    const wchar_t* words[3];    // the one Japanese word for it (the words of a set); the rest null
    const wchar_t* instead[5];  // forms not to use instead of it; the rest null
};

constexpr GlossaryTerm JAPANESE_GLOSSARY[] = {
    // The plug-in's window test and its verdicts.
    {L"the mail-client test (the plug-in's rule)", {L"判定"}, {L"テスト", L"規則"}},
    {L"passes the test", {L"判定に通る"}, {L"合格", L"判定を通る"}},
    {L"near miss", {L"惜しい候補"}, {L"惜しい例", L"ニアミス", L"もう少しで通る"}},
    {L"not listed (what --all adds)", {L"一覧にない"}, {L"表示していない", L"表示しない"}},
    {L"MAIL CLIENT (the verdict)", {L"メール クライアント"}, {L"メールクライアント", L"メーラー"}},
    {L"not it (the verdict)", {L"対象外"}, {L"対象ではありません"}},
    {L"Retreive's target, the window that gets the command", {L"送り先"}, {L"宛先", L"ターゲット"}},
    {L"post (the retrieve command to a window)", {L"送る"}, {L"ポスト"}},
    {L"the retrieve command (WM_COMMAND)", {L"受信コマンド"}, {L"指示", L"メッセージを投"}},
    // Windows, programs and where the tool runs.
    {L"top-level window",
     {L"トップレベル ウィンドウ"},
     {L"トップレベルウィンドウ", L"最上位ウィンドウ", L"ウインドウ"}},
    {L"shown, hidden (a window)", {L"表示", L"非表示"}, {L"可視", L"不可視"}},
    {L"not responding", {L"応答なし", L"応答していません"}, {L"ハング", L"フリーズ"}},
    {L"Windows' ghost of a hung window", {L"ゴースト ウィンドウ"}, {L"ゴーストウィンドウ"}},
    {L"process ID", {L"プロセス ID"}, {L"PID", L"プロセスID"}},
    {L"the program could not be started", {L"プログラムを起動できませんでした"}, {L"起動しませんでした"}},
    {L"the start-failure box",
     {L"起動失敗のメッセージ ボックス"},
     {L"起動に失敗したときのメッセージ", L"起動に失敗したことを示す", L"エラーのメッセージ ボックス"}},
    {L"message box", {L"メッセージ ボックス"}, {L"メッセージボックス", L"ダイアログ"}},
    {L"idle (WaitForInputIdle)", {L"入力待ち"}, {L"アイドル"}},
    {L"exit code", {L"終了コード"}, {L"戻りコード", L"終了ステータス"}},
    {L"integrity level", {L"整合性レベル"}, {L"整合レベル"}},
    {L"run as administrator", {L"管理者として実行"}, {L"管理者権限で実行", L"管理者で実行"}},
    {L"the user's windows", {L"ユーザーのウィンドウ"}, {L"あなたのウィンドウ"}},
    {L"user", {L"ユーザー"}, {L"ユーザ"}},
    {L"folder", {L"フォルダー"}, {L"フォルダ", L"ディレクトリ"}},
    {L"computer", {L"コンピューター"}, {L"コンピュータ", L"パソコン"}},
    {L"command line", {L"コマンド ライン"}, {L"コマンドライン"}},
    {L"Command Prompt", {L"コマンド プロンプト"}, {L"コマンドプロンプト", L"DOS"}},
    {L"Explorer", {L"エクスプローラー"}, {L"エクスプローラ"}},
    {L"Task Manager", {L"タスク マネージャー"}, {L"タスクマネージャ", L"タスク マネージャ"}},
    {L"code page", {L"コード ページ"}, {L"コードページ", L"文字コード"}},
    {L"the quotes around a path", {L"二重引用符"}, {L"引用符", L"ダブルクォート", L"ダブル クォート"}},
    {L"the Ctrl+C key", {L"Ctrl+C キー"}, {L"Ctrl+C", L"Ctrl + C", L"CTRL+C", L"Ctrl-C"}},
    {L"the Enter key", {L"Enter キー"}, {L"エンター"}},
    // The tool's own commands and words.
    {L"unknown command", {L"不明なコマンド"}, {L"知らないコマンド"}},
    {L"watch (the command): watches the windows", {L"監視します"}, {L"見張"}},
    {L"the watch's events",
     {L"現れました", L"タイトルが変わりました", L"消えました"},
     {L"出現", L"タイトル変更", L"消滅"}},
    {L"seconds, milliseconds (after a number)", {L"秒", L"ミリ秒"}, {L"} s", L"} ms"}},
    {L"know, tell (what a result tells)", {L"わかる"}, {L"分か", L"判明"}},
    // Characters the tool names in a title.
    {L"blank (the character 20)", {L"空白"}, {L"半角スペース", L"スペース文字"}},
    // The Latin names with their noun: "EM " alone stands inside "OEM コード ページ".
    {L"en dash, en space, en quad", {L"エン"}, {L"EN ダッシュ", L"EN スペース", L"en ダッシュ", L"en スペース"}},
    {L"em dash, em space, em quad", {L"エム"}, {L"EM ダッシュ", L"EM スペース", L"em ダッシュ", L"em スペース"}},
    {L"zero-width space", {L"ゼロ幅スペース"}, {L"幅ゼロ", L"ゼロ幅 スペース"}},
    // Punctuation inside a Japanese sentence.
    {L"a list's separator, a pause in a sentence", {L"、"}, {L", ", L";"}},
};
