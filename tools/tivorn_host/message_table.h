// No include guard: messages.h includes this table twice, once for the ids and once for the texts.
// TIVORN_MESSAGE(id, English, Japanese); the Japanese is for users of Japanese Windows (polite
// form, Windows' own terms), in the words of japanese_glossary.h, beside this table. Keep the
// verdict words meaning the same in both languages. No message breaks its own lines: the layout
// fits them to the console or the file (line_layout.h); a line feed starts a paragraph of its own.
// {/} marks where a Japanese line may break between two phrases (after "、" and "。" it may anyway);
// {_} is a blank no line breaks at. A message with a count has a singular (...One) and a plural
// form (...Many) in English and one Japanese form, said through SayCounted.

TIVORN_MESSAGE(UsageErrorPrefix, L"tivorn_host: {0}", L"tivorn_host: {0}")
TIVORN_MESSAGE(OutOfMemory, L"tivorn_host: out of memory", L"tivorn_host: メモリが不足しています")
// Between the items of a list of values, and between clauses that each say a whole thing.
TIVORN_MESSAGE(ListSeparator, L", ", L"、")
TIVORN_MESSAGE(ClauseSeparator, L"; ", L"。")

// commands
// The usage text, printed from the command table: the argument words, then each command's line,
// then each option's.
TIVORN_MESSAGE(UsageHeader, L"usage: tivorn_host COMMAND ... [--lang ja|en]",
               L"使い方: tivorn_host コマンド ... [--lang ja|en]")
TIVORN_MESSAGE(UsageCommands, L"commands:", L"コマンド:")
TIVORN_MESSAGE(UsageOptions, L"options:", L"オプション:")
TIVORN_MESSAGE(ArgumentPlugin, L"PLUGIN.dll", L"プラグイン.dll")
TIVORN_MESSAGE(ArgumentCommandLine, L"\"COMMAND LINE\"", L"\"コマンド ライン\"")
TIVORN_MESSAGE(ArgumentSeconds, L"[SECONDS]", L"[秒数]")
TIVORN_MESSAGE(ValueMilliseconds, L"MS", L"ミリ秒")
TIVORN_MESSAGE(ValueLanguage, L"ja|en", L"ja|en")
TIVORN_MESSAGE(UsageInfo, L"the plug-in's file, version, three texts and export table",
               L"プラグインのファイル、バージョン、3 つの文字列、エクスポート テーブルを表示します")
TIVORN_MESSAGE(UsageRetrieve, L"calls Retreive as Tivorn does; the exit code is its result",
               L"Tivorn と同じように{/} Retreive を呼び出します。終了コードは Retreive の戻り値です")
TIVORN_MESSAGE(UsageExecute, L"calls Execute as Tivorn does; the exit code is its result",
               L"Tivorn と同じように{/} Execute を呼び出します。終了コードは Execute の戻り値です")
TIVORN_MESSAGE(UsageWindows,
               L"the top-level windows that pass the mail-client test and the near misses, in the order Retreive "
               L"tests them, and a summary",
               L"判定に通る{/}トップレベル ウィンドウと{/}惜しい候補を、{/}Retreive が調べる順に表示し、最後に集計を"
               L"表示します")
TIVORN_MESSAGE(UsageWatch,
               L"every {0} ms, as the plug-in polls: a line per window that appears, is retitled or goes, and per "
               L"change of the window Retreive would post to or of a warning; ends after SECONDS or on Ctrl+C",
               L"プラグインと同じく{/} {0} ミリ秒ごとに調べ、ウィンドウが現れたとき、タイトルが変わったとき、"
               L"消えたとき、{/}Retreive の送り先や警告が変わったときに {/}1 行ずつ表示します。指定した秒数が"
               L"過ぎるか、{/}Ctrl+C キーを押すと終了します")
TIVORN_MESSAGE(
    OptionAllUsage,
    L"windows: every top-level window, one line each; watch: the comings and goings of windows without "
    L"a title too",
    L"windows: {/}すべてのトップレベル ウィンドウを {/}1 行ずつ表示します。watch: {/}タイトルのないウィンドウが"
    L"{/}現れたときと消えたときも表示します")
TIVORN_MESSAGE(OptionDismissBoxUsage,
               L"execute: prints the start-failure box's text and closes the box after MS milliseconds (at once "
               L"without MS)",
               L"execute: {/}起動失敗のメッセージ ボックスの{/}タイトルと本文を表示し、{/}指定したミリ秒数が過ぎてから"
               L"閉じます {/}(ミリ秒数を省略すると、すぐに閉じます)")
TIVORN_MESSAGE(
    OptionLanguageUsage,
    L"messages in Japanese or English (without it: the language of Windows' display for this user)",
    L"メッセージを日本語 (ja) または{/}英語 (en) で表示します {/}(省略すると、{/}このユーザーの{/} Windows の"
    L"表示言語になります)")
TIVORN_MESSAGE(OptionHelpUsage, L"this text", L"この説明を表示します")
TIVORN_MESSAGE(UsageOptionForms,
               L"An option may also start with a slash, take its value after a colon or an equals sign, and be "
               L"typed in any letter case:{_}/all, /lang{_}ja, /lang:ja, --lang=ja, /DISMISS-BOX:500.",
               L"オプションは、{/}スラッシュで始めることも、{/}値をコロンや等号の後に{/}続けることもできます。大文字と"
               L"小文字は区別しません。{/}例:{_}/all、/lang{_}ja、/lang:ja、--lang=ja、/DISMISS-BOX:500")
TIVORN_MESSAGE(UsagePluginPath,
               L"PLUGIN.dll is loaded from exactly that path (relative to the current folder), never from the DLL "
               L"search order.",
               L"プラグイン.dll は、{/}指定したとおりのパスから読み込みます {/}(相対パスは現在のフォルダーから)。"
               L"DLL の検索順序では探しません。")
TIVORN_MESSAGE(
    UsageExitCodes,
    L"Exit codes: the export's own result for retrieve and execute, 0 for info, windows and watch; {0} for a "
    L"usage error; {1} for a plug-in that cannot be used (missing, a folder, a program, not a DLL, wrong "
    L"bitness, missing exports); {2} when Ctrl+C stops execute's wait. In a Command Prompt, "
    L"echo{_}%ERRORLEVEL% shows it.",
    L"終了コードは、{/}retrieve と execute ではエクスポートの戻り値、{/}info、windows、watch では 0 です。"
    L"使い方の誤りは {0}、{/}プラグインを使えないとき (見つからない、フォルダーかプログラムである、"
    L"DLL ではない、ビット数が違う、エクスポートがない) は {1}、{/}Ctrl+C キーで execute の待機を"
    L"やめたときは {2} です。コマンド プロンプトで {/}echo{_}%ERRORLEVEL% と入力すると{/}表示されます。")
// Usage errors, each naming the word that is wrong.
TIVORN_MESSAGE(NoCommand, L"no command given", L"コマンドが指定されていません")
TIVORN_MESSAGE(UnknownCommand, L"unknown command: {0}", L"不明なコマンドです: {0}")
TIVORN_MESSAGE(NeedsPluginPath, L"'{0}' needs the path of a plug-in DLL",
               L"「{0}」にはプラグイン DLL のパスを指定してください")
TIVORN_MESSAGE(NeedsCommandLine, L"'execute' needs the command line to start, in quotes",
               L"「execute」には、{/}起動するコマンド ラインを{/}二重引用符 (\") で囲んで指定してください")
TIVORN_MESSAGE(EmptyCommandLine,
               L"'execute' was given an empty command line: name the program to start, in quotes "
               L"(\"C:\\Program{_}Files\\Quilpen\\quilpen.exe\")",
               L"「execute」に指定されたコマンド ラインが空です。起動するプログラムを、{/}二重引用符で囲んで"
               L"指定してください {/}(\"C:\\Program{_}Files\\Quilpen\\quilpen.exe\")")
TIVORN_MESSAGE(UnexpectedArgument, L"unexpected argument: {0}", L"余分な引数があります: {0}")
TIVORN_MESSAGE(UnknownOption, L"unknown option for '{0}': {1}", L"「{0}」には使えないオプションです: {1}")
TIVORN_MESSAGE(UnknownOptionAlone, L"unknown option: {0}", L"不明なオプションです: {0}")
TIVORN_MESSAGE(OptionTakesNoValue, L"{0} takes no value: {1}", L"{0} には値を指定できません: {1}")
TIVORN_MESSAGE(OptionNotMilliseconds, L"{0} takes a whole number of milliseconds, not: {1}",
               L"{0} にはミリ秒数を 0 以上の整数で指定してください。指定された値: {1}")
TIVORN_MESSAGE(LanguageMissing, L"{0} needs ja or en after it", L"{0} の後に ja か en を指定してください")
TIVORN_MESSAGE(LanguageNotKnown, L"{0} takes ja or en, not: {1}",
               L"{0} には ja か en を指定してください。指定された値: {1}")
TIVORN_MESSAGE(WatchSecondsNotANumber, L"'watch' takes a number of seconds from 1 to 999999999, not: {0}",
               L"「watch」には秒数を{/} 1 ～ 999999999 の整数で{/}指定してください。指定された値: {0}")
// Loading the plug-in.
TIVORN_MESSAGE(CannotOpen, L"cannot open {0}: {1}", L"{0} を開けません: {1}")
TIVORN_MESSAGE(IsAFolder, L"{0} is a folder, not a plug-in DLL: name the DLL file itself",
               L"{0} はフォルダーで、{/}プラグイン DLL ではありません。DLL のファイルそのものを指定してください")
TIVORN_MESSAGE(IsAProgram,
               L"{0} is a program, not a plug-in DLL: name the plug-in's DLL, quilpen32.dll, which Tivorn loads",
               L"{0} はプログラムで、{/}プラグイン DLL ではありません。Tivorn が読み込むプラグインの DLL "
               L"(quilpen32.dll) を指定してください")
TIVORN_MESSAGE(NotAWindowsDll, L"{0} is not a Windows DLL (no PE header)",
               L"{0} は Windows の DLL ではありません {/}(PE ヘッダーがありません)")
TIVORN_MESSAGE(OtherBitness,
               L"{0}:\n"
               L"a {1}-bit Tivorn cannot load this {2}-bit DLL: install the quilpen32.dll from {3} (this tool is "
               L"{1}-bit; for a {2}-bit Tivorn, use the tivorn_host.exe from {4})",
               L"{0}:\n"
               L"{1} ビット版の Tivorn は、{/}この {2} ビット版の DLL を読み込めません。{3} の quilpen32.dll を"
               L"{/}インストールしてください。このツールは {1} ビット版です。{2} ビット版の Tivorn には、{/}{4} の "
               L"tivorn_host.exe を使ってください。")
TIVORN_MESSAGE(OtherMachine,
               L"{0}:\n"
               L"a DLL for {1}, which a {2}-bit Tivorn cannot load: install the quilpen32.dll from {3}",
               L"{0}:\n"
               L"{1} 用の DLL のため、{/}{2} ビット版の Tivorn では読み込めません。{3} の quilpen32.dll を{/}"
               L"インストールしてください")
TIVORN_MESSAGE(MachineNumber, L"the machine 0x{0}", L"マシンの種類 0x{0}")
TIVORN_MESSAGE(DidNotLoad, L"{0} did not load: {1}", L"{0} を読み込めませんでした: {1}")
TIVORN_MESSAGE(NotATivornPlugin, L"{0} is not a Tivorn plug-in: it does not export {1}",
               L"{0} は Tivorn のプラグインではありません。次の関数をエクスポートしていません: {1}")
TIVORN_MESSAGE(SystemError, L"{0} (error {1})", L"{0} (エラー {1})")
TIVORN_MESSAGE(UnknownError, L"unknown error", L"不明なエラー")
TIVORN_MESSAGE(UnknownPath, L"(unknown path)", L"(パス不明)")
// info, and the first line of every plug-in command.
TIVORN_MESSAGE(PluginLine, L"plug-in         {0}  (file version {1})",
               L"プラグイン      {0}  (ファイル バージョン {1})")
TIVORN_MESSAGE(PluginLineNoVersion, L"plug-in         {0}  (no file version: the DLL has no VERSIONINFO resource)",
               L"プラグイン      {0}  (ファイル バージョンなし: DLL に VERSIONINFO リソースがありません)")
TIVORN_MESSAGE(PluginText, L"{0}  \"{1}\"", L"{0}  \"{1}\"")
TIVORN_MESSAGE(ExportsHeader, L"exports (ordinal, name, address):", L"エクスポート (序数、名前、アドレス):")
TIVORN_MESSAGE(ExportRow, L"  @{0} {1} {2}", L"  @{0} {1} {2}")
TIVORN_MESSAGE(ByOrdinalOnly, L"(by ordinal only)", L"(序数のみ)")
TIVORN_MESSAGE(ImportsFrom, L"imports from: {0}", L"インポート元: {0}")
// retrieve
TIVORN_MESSAGE(RetrievePosted,
               L"Retreive returned {0} in {1} ms: it found a window that passes the mail-client test and posted the "
               L"retrieve command to it. That is all its result tells: not that Windows delivered the command, nor "
               L"that the mail client fetched mail.",
               L"Retreive は {1} ミリ秒で {0} を返しました。判定に通るウィンドウを見つけ、{/}受信コマンドを"
               L"送りました。戻り値からわかるのはここまでです。Windows がコマンドを届けたかどうか、{/}メール "
               L"クライアントがメールを受信したかどうかは{/}わかりません。")
TIVORN_MESSAGE(RetrieveNothing,
               L"Retreive returned {0} in {1} ms: nothing was posted (tivorn_host{_}windows shows why)",
               L"Retreive は {1} ミリ秒で {0} を返しました。何も送っていません {/}(理由は "
               L"tivorn_host{_}windows で確かめてください)")
TIVORN_MESSAGE(RetrieveUnknown, L"Retreive returned {0} in {1} ms: a result this tool does not know",
               L"Retreive は {1} ミリ秒で {0} を返しました。このツールが想定していない戻り値です")
// execute
TIVORN_MESSAGE(ExecuteStarts,
               L"Execute starts: {0}\n"
               L"  then it waits until that program is idle (up to {1} s), and then for the mail client's window, "
               L"testing every {2} ms (up to {3} s); Ctrl+C ends the wait and this tool.",
               L"Execute が起動するコマンド ライン: {0}\n"
               L"  続いて、{/}そのプログラムが入力待ちになるまで (最大 {1} 秒)、{/}次にメール クライアントの"
               L"ウィンドウが現れるまで {/}({2} ミリ秒ごとに調べて最大 {3} 秒) 待ちます。Ctrl+C キーを押すと、{/}"
               L"待つのをやめてこのツールを終了します。")
TIVORN_MESSAGE(ExecuteLostCharacters,
               L"the command line has characters that the ANSI code page {0} cannot hold; the plug-in takes it as "
               L"ANSI text, so it is given: {1}",
               L"コマンド ラインに、{/}ANSI コード ページ {0} にない文字があります。プラグインは ANSI の文字列として"
               L"{/}受け取るため、{/}次のコマンド ラインが渡されます: {1}")
TIVORN_MESSAGE(ExecuteUnquotedPath,
               L"the program's path has blanks and no quotes: Windows takes the command line up to each blank in "
               L"turn as the program, so it tries {0} before {1}. A program by one of those names would start "
               L"instead, and the start can fail for a reason the box does not tell. Quote the path:\n"
               L"    {2}",
               L"プログラムのパスに空白があり、{/}二重引用符で囲まれていません。Windows は、{/}"
               L"コマンド ラインの先頭から各空白の手前までを{/}順にプログラムのパスとみなすため、{/}"
               L"{1} より先に {0} を試します。その名前のプログラムがあればそちらが起動し、{/}"
               L"メッセージ ボックスには出ない理由で{/}起動に失敗することもあります。"
               L"パスを二重引用符で囲んでください:\n"
               L"    {2}")
TIVORN_MESSAGE(ExecuteUnquotedPathExists, L"  {0} exists: Windows would start it instead of {1}",
               L"  {0} があります。Windows は {1} ではなく、{/}こちらを起動します")
TIVORN_MESSAGE(ExecuteTargetAlreadyUp,
               L"a window that passes the mail-client test is up already: {0} \"{1}\" ({2}, pid {3})\n"
               L"  whatever the started program shows, Execute's window wait ends as soon as it begins",
               L"判定に通るウィンドウが既にあります: {0} \"{1}\" ({2}、プロセス ID {3})\n"
               L"  起動したプログラムが何を表示しても、{/}Execute はウィンドウを待ち始めるとすぐに戻ります")
// What Execute waits for, every few seconds, as far as this tool can see it.
TIVORN_MESSAGE(StillWaiting, L"  ... still waiting after {0} s", L"  ... {0} 秒経過、まだ待っています")
TIVORN_MESSAGE(StillWaitingForBox,
               L"  ... {0} s: the start-failure box is on screen; Execute returns once it is closed (press OK)",
               L"  ... {0} 秒経過: {/}起動失敗のメッセージ ボックスが表示されています。閉じると {/}"
               L"(「OK」をクリックすると) Execute が戻ります")
TIVORN_MESSAGE(StillWaitingForIdle,
               L"  ... {0} s: the started program {1} (process{_}ID {2}) is not idle yet; Execute waits for that "
               L"first (up to {3} s)",
               L"  ... {0} 秒経過: {/}起動したプログラム {1} (プロセス ID {2}) は、{/}まだ入力待ちになっていません。"
               L"Execute はまずそれを待ちます (最大 {3} 秒)")
TIVORN_MESSAGE(StillWaitingForWindow,
               L"  ... {0} s: waiting for a mail-client window; the started program {1} (process{_}ID {2}) is "
               L"running",
               L"  ... {0} 秒経過: {/}判定に通るウィンドウを待っています。起動したプログラム {1} (プロセス ID {2}) は"
               L"{/}実行中です")
TIVORN_MESSAGE(StillWaitingProgramEnded,
               L"  ... {0} s: waiting for a mail-client window; the started program has ended",
               L"  ... {0} 秒経過: {/}判定に通るウィンドウを待っています。起動したプログラムは終了しています")
TIVORN_MESSAGE(StartedProgramEndedNow,
               L"  the started program {0} (process{_}ID {1}) ended with exit code {2}; Execute still waits for a "
               L"window that passes the mail-client test (up to {3} s)",
               L"  起動したプログラム {0} (プロセス ID {1}) は、{/}終了コード {2} で終了しました。Execute は{/}"
               L"判定に通るウィンドウを引き続き待ちます (最大 {3} 秒)")
// Windows did not give the ended program's exit code (GetExitCodeProcess failed).
TIVORN_MESSAGE(StartedProgramEndedNowCodeNotKnown,
               L"  the started program {0} (process{_}ID {1}) ended; its exit code is not known; Execute still "
               L"waits for a window that passes the mail-client test (up to {2} s)",
               L"  起動したプログラム {0} (プロセス ID {1}) は終了しました {/}(終了コードはわかりません)。Execute は{/}"
               L"判定に通るウィンドウを引き続き待ちます (最大 {2} 秒)")
TIVORN_MESSAGE(ExecuteInterrupted,
               L"stopped by Ctrl+C after {0} s: Execute had not returned, so its result is not known; this tool "
               L"ends with exit code {1}",
               L"{0} 秒後に Ctrl+C キーで待つのをやめました。Execute はまだ戻っていなかったため、{/}結果は"
               L"わかりません。このツールは終了コード {1} で終了します")
TIVORN_MESSAGE(ExecuteReturned, L"Execute returned {0} after {1} s ({2} ms):\n  {3}",
               L"Execute は {1} 秒 ({2} ミリ秒) 後に {0} を返しました:\n  {3}")
TIVORN_MESSAGE(ExecuteMeaningStarted, L"the program was started, and a window that passes the mail-client test is up",
               L"プログラムが起動し、{/}判定に通るウィンドウが表示されています")
TIVORN_MESSAGE(ExecuteMeaningStartFailed, L"the program could not be started (the start-failure box was shown)",
               L"プログラムを起動できませんでした {/}(起動失敗のメッセージ ボックスが表示されました)")
TIVORN_MESSAGE(ExecuteMeaningNoWindow,
               L"the program was started, but no window passing the mail-client test came up in time",
               L"プログラムは起動しましたが、{/}判定に通るウィンドウが時間内に現れませんでした")
TIVORN_MESSAGE(ExecuteMeaningUnknown, L"a result this tool does not know", L"このツールが想定していない戻り値です")
// Which window ended the wait, and whose it is.
TIVORN_MESSAGE(WaitEndedBy, L"the window that ended the wait: {0} \"{1}\" ({2}, pid {3})",
               L"待機を終わらせたウィンドウ: {0} \"{1}\" ({2}、プロセス ID {3})")
TIVORN_MESSAGE(OriginStarted, L"  it belongs to the started program",
               L"  このウィンドウは、起動したプログラムのものです")
TIVORN_MESSAGE(OriginStartedByIt, L"  it belongs to a program that the started program {0} (process{_}ID {1}) started",
               L"  このウィンドウは、{/}起動したプログラム {0} (プロセス ID {1}) が{/}さらに起動した"
               L"プログラムのものです")
TIVORN_MESSAGE(OriginAlreadyThere,
               L"  it was there before Execute started the program, so it is not the started program's; close it "
               L"(or its program) to see whether the started program shows a window of its own",
               L"  このウィンドウは {/}Execute がプログラムを起動する前からあったため、{/}起動したプログラムのものでは"
               L"ありません。起動したプログラムが{/}自分のウィンドウを表示するかどうかは、{/}このウィンドウ {/}(または"
               L"そのプログラム) を{/}閉じてから確かめてください")
TIVORN_MESSAGE(OriginOther,
               L"  it belongs to another program, which Execute did not start: it is not the started program's",
               L"  このウィンドウは、{/}Execute が起動していない別のプログラムのものです。起動したプログラムのもの"
               L"ではありません")
TIVORN_MESSAGE(OriginNotKnown, L"  whose it is is not known: this tool could not watch the plug-in start the program",
               L"  どのプログラムのウィンドウかはわかりません。このツールは、{/}プラグインがプログラムを起動する"
               L"ところを{/}確かめられませんでした")
// When no window passed in time: the started programs' own windows.
TIVORN_MESSAGE(StartedProgramWindows, L"the started program {0} (process{_}ID {1}) has these top-level windows:",
               L"起動したプログラム {0} {/}(プロセス ID {1}) の{/}トップレベル ウィンドウ:")
TIVORN_MESSAGE(StartedProgramNoWindows, L"the started program {0} (process{_}ID {1}) has no top-level window",
               L"起動したプログラム {0} (プロセス ID {1}) には、{/}トップレベル ウィンドウがありません")
TIVORN_MESSAGE(StartedProgramEnded, L"the started program {0} (process{_}ID {1}) has ended with exit code {2}",
               L"起動したプログラム {0} (プロセス ID {1}) は、{/}終了コード {2} で終了しています")
TIVORN_MESSAGE(StartedProgramEndedCodeNotKnown,
               L"the started program {0} (process{_}ID {1}) has ended; its exit code is not known",
               L"起動したプログラム {0} (プロセス ID {1}) は終了しています {/}(終了コードはわかりません)")
TIVORN_MESSAGE(StartedByItWindows,
               L"the program {0} (process{_}ID {1}), which the started program started, has these top-level "
               L"windows:",
               L"起動したプログラムが{/}さらに起動したプログラム {0} (プロセス ID {1}) の{/}トップレベル ウィンドウ:")
TIVORN_MESSAGE(StartedByItNoWindows,
               L"the program {0} (process{_}ID {1}), which the started program started, has no top-level window",
               L"起動したプログラムが{/}さらに起動したプログラム {0} (プロセス ID {1}) には、{/}トップレベル "
               L"ウィンドウがありません")
TIVORN_MESSAGE(StartedProgramUnseen,
               L"which program Execute started is not known: this tool could not watch the plug-in start it",
               L"Execute が起動したプログラムはわかりません。このツールは、{/}プラグインがプログラムを起動する"
               L"ところを{/}確かめられませんでした")
TIVORN_MESSAGE(StartFailureBox, L"start-failure box [{0}]: {1}", L"起動失敗のメッセージ ボックス [{0}]: {1}")
// Started from Explorer, alone on its console.
TIVORN_MESSAGE(StartedFromExplorer,
               L"\n"
               L"The other commands run in a Command Prompt: in Explorer, open this folder, click the address bar, "
               L"type cmd and press Enter. Then type, for example:\n"
               L"  tivorn_host{_}info{_}quilpen32.dll\n"
               L"  tivorn_host{_}--help",
               L"\n"
               L"ほかのコマンドは、{/}コマンド プロンプトで実行します。エクスプローラーでこのフォルダーを開き、"
               L"アドレス バーをクリックして cmd と入力し、{/}Enter キーを押してください。続けて、{/}たとえば"
               L"次のように入力します:\n"
               L"  tivorn_host{_}info{_}quilpen32.dll\n"
               L"  tivorn_host{_}--help")
TIVORN_MESSAGE(PressEnterToClose, L"Press Enter to close this window.",
               L"Enter キーを押すと、このウィンドウを閉じます。")

// windows
// The verdict words, the same in both languages: MAIL CLIENT = メール クライアント, not it = 対象外,
// near miss = 惜しい候補, the marker <== Retreive posts here = <== Retreive の送り先.
TIVORN_MESSAGE(VerdictMailClient, L"MAIL CLIENT", L"メール クライアント")
TIVORN_MESSAGE(VerdictNotIt, L"not it", L"対象外")
TIVORN_MESSAGE(VerdictNearMiss, L"near miss", L"惜しい候補")
TIVORN_MESSAGE(TargetMarker, L"<== Retreive posts here", L"<== Retreive の送り先")
TIVORN_MESSAGE(VerdictEnding, L"{0}: ends in \"{1}\"", L"{0}: 末尾が \"{1}\" です")
TIVORN_MESSAGE(VerdictExactWithFrame, L"{0}: exactly \"{1}\", with a direct {2} child",
               L"{0}: ちょうど \"{1}\" で、{2} の直接の子ウィンドウがあります")
TIVORN_MESSAGE(VerdictExactWithoutFrame, L"{0}: exactly \"{1}\", but no direct {2} child",
               L"{0}: ちょうど \"{1}\" ですが、{2} の直接の子ウィンドウがありません")
TIVORN_MESSAGE(VerdictLetterCase, L"{0}: \"{1}\" in another letter case (the test tells them apart)",
               L"{0}: 大文字と小文字だけが \"{1}\" と違います {/}(判定は大文字と小文字を区別します)")
TIVORN_MESSAGE(VerdictWrongEnding, L"{0}: does not end in \"{1}\"", L"{0}: 末尾が \"{1}\" ではありません")
TIVORN_MESSAGE(VerdictNotExactName, L"{0}: {1} bytes, but not \"{2}\"",
               L"{0}: {1} バイトですが、\"{2}\" ではありません")
TIVORN_MESSAGE(VerdictTooShort, L"{0}: too short (at least {1} bytes ending in \"{2}\", or exactly \"{3}\")",
               L"{0}: 短すぎます (\"{2}\" で終わる {1} バイト以上か、ちょうど \"{3}\" であることが必要です)")
TIVORN_MESSAGE(VerdictNoTitle, L"{0}: no title", L"{0}: タイトルがありません")
TIVORN_MESSAGE(WindowLine, L"{0} pid {1} {2} {3} {4}  {/}\"{5}\"",
               L"{0} {/}プロセス ID {1} {/}{2} {/}{3} {/}{4}  {/}\"{5}\"")
TIVORN_MESSAGE(BytesOne, L"{0} byte", L"{0} バイト")
TIVORN_MESSAGE(BytesMany, L"{0} bytes", L"{0} バイト")
TIVORN_MESSAGE(ProgramUnknown, L"(program unknown)", L"(プログラム不明)")
TIVORN_MESSAGE(StateShown, L"shown", L"表示")
TIVORN_MESSAGE(StateHidden, L"hidden", L"非表示")
TIVORN_MESSAGE(StateNotResponding, L"{0}, not responding", L"{0}、応答なし")
TIVORN_MESSAGE(ReasonLine, L"{0}: {1}", L"{0}: {1}")
TIVORN_MESSAGE(WholeTitleReason, L"the whole title would fail too: {0}", L"タイトル全体でも判定に通りません: {0}")
TIVORN_MESSAGE(ReasonBlanksAfterNameOne, L"{0} blank after \"{1}\" ({2}): the title must end with its \"{3}\"",
               L"\"{1}\" の後に空白が {0} 個あります ({2})。タイトルは {/}\"{1}\" の \"{3}\" で{/}終わる必要があります")
TIVORN_MESSAGE(ReasonBlanksAfterNameMany, L"{0} blanks after \"{1}\" ({2}): the title must end with its \"{3}\"",
               L"\"{1}\" の後に空白が {0} 個あります ({2})。タイトルは {/}\"{1}\" の \"{3}\" で{/}終わる必要があります")
TIVORN_MESSAGE(ReasonCharactersAfterNameOne, L"{0} more character after \"{1}\": {2}; the title must end in \"{3}\"",
               L"\"{1}\" の後にさらに {0} 文字あります: {2}。タイトルは {/}\"{3}\" で{/}終わる必要があります")
TIVORN_MESSAGE(ReasonCharactersAfterNameMany, L"{0} more characters after \"{1}\": {2}; the title must end in \"{3}\"",
               L"\"{1}\" の後にさらに {0} 文字あります: {2}。タイトルは {/}\"{3}\" で{/}終わる必要があります")
TIVORN_MESSAGE(ReasonNameLetterCase, L"letter case: the title has \"{0}\", the test wants \"{1}\" exactly",
               L"大文字と小文字: タイトルは \"{0}\" ですが、{/}判定は大文字と小文字まで同じ \"{1}\" を求めます")
TIVORN_MESSAGE(ReasonNameFullWidth,
               L"\"{0}\" is written in full-width letters ({1}): other bytes than the ASCII letters the test compares "
               L"({2})",
               L"\"{0}\" が全角文字で書かれています ({1})。判定が比べる半角英字 ({2}) とは別のバイトです")
TIVORN_MESSAGE(ReasonLookAlikeBlank, L"instead of the blank (20) before \"{0}\" there is {1}",
               L"\"{0}\" の前の空白 (20) の代わりに、{/}{1} があります")
TIVORN_MESSAGE(ReasonNoBlankAfterHyphen, L"no blank between the hyphen and \"{0}\"",
               L"ハイフンと \"{0}\" の間に空白がありません")
TIVORN_MESSAGE(ReasonNameAfterOther, L"\"{0}\" follows {1} where the test wants \"-{_}\"",
               L"\"{0}\" の前が {1} です。判定は \"-{_}\" を求めます")
TIVORN_MESSAGE(
    ReasonLookAlikeHyphen,
    L"the hyphen before \"{0}\" is a look-alike: {1}; the test wants the hyphen-minus \"-\" (2D)",
    L"\"{0}\" の前のハイフンは、{/}よく似た別の文字です: {1}。判定が求めるのは半角のハイフンマイナス \"-\" (2D) です")
TIVORN_MESSAGE(ReasonNoHyphen, L"no hyphen before \"{_}{0}\": it follows {1}",
               L"\"{_}{0}\" の前にハイフンがありません。前にあるのは {1} です")
TIVORN_MESSAGE(ReasonNoHyphenAtStart, L"no hyphen before \"{_}{0}\"", L"\"{_}{0}\" の前にハイフンがありません")
TIVORN_MESSAGE(ReasonNameAloneTooShort, L"\"{0}\" alone is {1} bytes: the test wants {2} or more, ending in \"{3}\"",
               L"\"{0}\" だけでは {1} バイトです。判定は、{/}\"{3}\" で終わる {2} バイト以上を求めます")
TIVORN_MESSAGE(ReasonByteDiffers, L"byte {0} is {1} (\"{2}\") where \"{3}\" has {4} (\"{5}\")",
               L"{0} バイト目が {1} (\"{2}\") ですが、{/}\"{3}\" では {4} (\"{5}\") です")
TIVORN_MESSAGE(ReasonBytesDiffer, L"bytes {0} and {1} are {2} (\"{3}\") where \"{4}\" has {5} (\"{6}\")",
               L"{0} バイト目と {1} バイト目が {2} (\"{3}\") ですが、{/}\"{4}\" では {5} (\"{6}\") です")
TIVORN_MESSAGE(ReasonFrameDeeper,
               L"its {0} window is at depth {1} ({2}), but the test looks only at direct children (depth 1)",
               L"{0} ウィンドウは深さ {1} ({2}) にありますが、{/}判定は直接の子ウィンドウ (深さ 1) しか見ません")
TIVORN_MESSAGE(DepthGrandchild, L"a grandchild", L"孫ウィンドウ")
TIVORN_MESSAGE(DepthBelowGrandchild, L"below a grandchild", L"孫ウィンドウより下")
TIVORN_MESSAGE(ReasonFrameClassOneOff, L"a direct child's class is {0}, one character off {1}",
               L"直接の子ウィンドウのクラスが {0} で、{/}{1} と 1 文字違います")
TIVORN_MESSAGE(ReasonNoChildren, L"it has no child windows at all", L"子ウィンドウがまったくありません")
TIVORN_MESSAGE(ReasonChildClasses, L"its direct children's classes: {0}", L"直接の子ウィンドウのクラス: {0}")
TIVORN_MESSAGE(ReasonOtherChildClasses, L"its other direct children's classes: {0}",
               L"ほかの直接の子ウィンドウのクラス: {0}")
TIVORN_MESSAGE(ReasonEndingCutOff,
               L"the title is {0} bytes, but the plug-in reads only the first {1}: its ending \"{2}\" ({3}) lies "
               L"beyond them",
               L"タイトルは {0} バイトですが、{/}プラグインは最初の {1} バイトしか読みません。末尾の \"{2}\" ({3}) "
               L"は、{/}その先にあります")
TIVORN_MESSAGE(ReasonReadPartEnds,
               L"the plug-in reads only the first {0} of the title's {1} bytes; they end in \"{2}\" ({3})",
               L"プラグインはタイトルの {1} バイトのうち、{/}最初の {0} バイトしか読みません。その末尾は "
               L"\"{2}\" ({3}) です")
TIVORN_MESSAGE(DetailCutSplitCharacter,
               L"the {0} bytes read end in {1}, the first byte of a double-byte character: the cut split it",
               L"読み取られた {0} バイトは {1} で終わります。これは 2 バイト文字の 1 バイト目で、{/}文字の途中で"
               L"読み取りが切れています")
TIVORN_MESSAGE(DetailCharactersReadOtherwise, L"the window holds \"{0}\", the plug-in reads other characters: {1}",
               L"ウィンドウのタイトルは \"{0}\" ですが、{/}プラグインは別の文字として読みます: {1}")
TIVORN_MESSAGE(DetailLastBytesRead, L"last bytes read: {0}", L"最後に読み取られたバイト: {0}")
TIVORN_MESSAGE(
    DetailGhost,
    L"this is Windows' ghost of the window {0}, which does not respond: Windows shows it in that window's place, "
    L"with \"{1}\" after the title; a command goes to the hung window behind it, not to the ghost",
    L"これは、{/}応答していないウィンドウ {0} の代わりに {/}Windows が表示するゴースト ウィンドウで、{/}タイトルの後に "
    L"\"{1}\" が付いています。コマンドはゴーストではなく、{/}その後ろにある応答していないウィンドウに送られます")
TIVORN_MESSAGE(CharacterLost, L"{0}, which the ANSI code page {1} cannot hold: it became \"{2}\" ({3})",
               L"{0} は ANSI コード ページ {1} にない文字のため、{/}\"{2}\" ({3}) になりました")
TIVORN_MESSAGE(CharacterBecameLookAlike, L"{0}, which became the look-alike \"{1}\" ({2})",
               L"{0} は、{/}よく似た別の文字 \"{1}\" ({2}) になりました")
TIVORN_MESSAGE(CharacterWithBytes, L"{0} ({1})", L"{0} ({1})")
TIVORN_MESSAGE(CharacterQuoted, L"\"{0}\" ({1})", L"\"{0}\" ({1})")
// The same character more than once in a title, said once.
TIVORN_MESSAGE(CharacterTimes, L"{0} ({1} times)", L"{0} ({1} か所)")
TIVORN_MESSAGE(CharacterTab, L"tab", L"タブ")
TIVORN_MESSAGE(CharacterLineFeed, L"line feed", L"改行 (LF)")
TIVORN_MESSAGE(CharacterCarriageReturn, L"carriage return", L"復帰 (CR)")
TIVORN_MESSAGE(CharacterNoBreakSpace, L"no-break space", L"ノーブレーク スペース")
TIVORN_MESSAGE(CharacterEnQuad, L"en quad", L"エン クワッド")
TIVORN_MESSAGE(CharacterEmQuad, L"em quad", L"エム クワッド")
TIVORN_MESSAGE(CharacterEnSpace, L"en space", L"エン スペース")
TIVORN_MESSAGE(CharacterEmSpace, L"em space", L"エム スペース")
TIVORN_MESSAGE(CharacterThreePerEmSpace, L"three-per-em space", L"3 分の 1 エム スペース")
TIVORN_MESSAGE(CharacterFourPerEmSpace, L"four-per-em space", L"4 分の 1 エム スペース")
TIVORN_MESSAGE(CharacterSixPerEmSpace, L"six-per-em space", L"6 分の 1 エム スペース")
TIVORN_MESSAGE(CharacterFigureSpace, L"figure space", L"数字幅のスペース")
TIVORN_MESSAGE(CharacterPunctuationSpace, L"punctuation space", L"句読点幅のスペース")
TIVORN_MESSAGE(CharacterThinSpace, L"thin space", L"細いスペース")
TIVORN_MESSAGE(CharacterHairSpace, L"hair space", L"極細のスペース")
TIVORN_MESSAGE(CharacterZeroWidthSpace, L"zero-width space", L"ゼロ幅スペース")
TIVORN_MESSAGE(CharacterNarrowNoBreakSpace, L"narrow no-break space", L"幅の狭いノーブレーク スペース")
TIVORN_MESSAGE(CharacterFullWidthSpace, L"full-width space", L"全角スペース")
TIVORN_MESSAGE(CharacterZeroWidthNoBreakSpace, L"zero-width no-break space (byte order mark)",
               L"ゼロ幅ノーブレーク スペース (バイト順マーク)")
TIVORN_MESSAGE(CharacterHyphen, L"hyphen", L"ハイフン")
TIVORN_MESSAGE(CharacterNonBreakingHyphen, L"non-breaking hyphen", L"改行しないハイフン")
TIVORN_MESSAGE(CharacterFigureDash, L"figure dash", L"数字幅のダッシュ")
TIVORN_MESSAGE(CharacterEnDash, L"en dash", L"エン ダッシュ")
TIVORN_MESSAGE(CharacterEmDash, L"em dash", L"エム ダッシュ")
TIVORN_MESSAGE(CharacterHorizontalBar, L"horizontal bar", L"水平バー")
TIVORN_MESSAGE(CharacterMinusSign, L"minus sign", L"マイナス記号")
TIVORN_MESSAGE(CharacterProlongedSoundMark, L"prolonged sound mark", L"長音記号")
TIVORN_MESSAGE(CharacterSmallHyphenMinus, L"small hyphen-minus", L"小さいハイフンマイナス")
TIVORN_MESSAGE(CharacterFullWidthHyphenMinus, L"full-width hyphen-minus", L"全角ハイフンマイナス")
TIVORN_MESSAGE(CharacterSoftHyphen, L"soft hyphen", L"ソフト ハイフン")
TIVORN_MESSAGE(CharacterHalfWidthProlongedSoundMark, L"half-width prolonged sound mark", L"半角の長音記号")
TIVORN_MESSAGE(CharacterWaveDash, L"wave dash", L"波ダッシュ")
TIVORN_MESSAGE(CharacterFullWidthTilde, L"full-width tilde", L"全角チルダ")
TIVORN_MESSAGE(CharacterBoxDrawingHorizontal, L"box-drawing horizontal line", L"罫線の横線")
// The summary's counts, each said as its own phrase.
TIVORN_MESSAGE(SummaryCounts, L"{0}: {1}, {2}, {3} (--all lists them)",
               L"{0}: {1}、{2}、{3} {/}(--all を付けるとすべて表示します)")
TIVORN_MESSAGE(SummaryCountsAll, L"{0}: {1}, {2}", L"{0}: {1}、{2}")
TIVORN_MESSAGE(CountWindowsOne, L"{0} top-level window", L"トップレベル ウィンドウ {0} 個")
TIVORN_MESSAGE(CountWindowsMany, L"{0} top-level windows", L"トップレベル ウィンドウ {0} 個")
TIVORN_MESSAGE(CountPassingOne, L"{0} passes the mail-client test", L"判定に通るもの {0} 個")
TIVORN_MESSAGE(CountPassingMany, L"{0} pass the mail-client test", L"判定に通るもの {0} 個")
TIVORN_MESSAGE(CountNearMissesOne, L"{0} near miss", L"惜しい候補 {0} 個")
TIVORN_MESSAGE(CountNearMissesMany, L"{0} near misses", L"惜しい候補 {0} 個")
TIVORN_MESSAGE(CountUnlistedOne, L"{0} other not listed", L"一覧にないその他 {0} 個")
TIVORN_MESSAGE(CountUnlistedMany, L"{0} others not listed", L"一覧にないその他 {0} 個")
TIVORN_MESSAGE(WhereToolRuns, L"this tool runs in session {0} on the desktop {1}, at integrity level {2}",
               L"このツールは、{/}セッション {0} のデスクトップ {1} で、{/}整合性レベル「{2}」で{/}動作しています")
TIVORN_MESSAGE(Unknown, L"unknown", L"不明")
TIVORN_MESSAGE(IntegrityLow, L"low", L"低")
TIVORN_MESSAGE(IntegrityMedium, L"medium", L"中")
TIVORN_MESSAGE(IntegrityHigh, L"high (run as administrator)", L"高 (管理者として実行)")
TIVORN_MESSAGE(IntegritySystem, L"system", L"システム")
TIVORN_MESSAGE(IntegrityOther, L"0x{0}", L"0x{0}")
TIVORN_MESSAGE(TargetLine, L"Retreive would post to {0} \"{1}\"", L"Retreive の送り先: {0} \"{1}\"")
TIVORN_MESSAGE(TargetProgram, L"  program {0}, pid {1}", L"  プログラム {0}、プロセス ID {1}")
TIVORN_MESSAGE(TargetProgramUnknown, L"  program unknown (the process cannot be opened), pid {0}",
               L"  プログラム不明 (プロセスを開けません)、プロセス ID {0}")
TIVORN_MESSAGE(NoTarget, L"Retreive would post nothing and return non-zero",
               L"Retreive はどこにもコマンドを送らず、{/}0 以外を返します")
TIVORN_MESSAGE(WarningSeveralPass,
               L"  warning: {0} windows pass; only the first in enumeration order gets the command, and that order "
               L"follows which window was active last",
               L"  警告: 判定に通るウィンドウが {0} 個あります。コマンドを受け取るのは、{/}列挙順で最初の 1 つ"
               L"だけです。その順序は、{/}最後にアクティブだったウィンドウで決まります")
TIVORN_MESSAGE(WarningHidden,
               L"  warning: the target is hidden: the command goes to this hidden window of {0} (pid {1}), not to a "
               L"visible one; if it is not the mail client's own window, close that program",
               L"  警告: 送り先は非表示のウィンドウです。コマンドは表示されているウィンドウではなく、{/}{0} "
               L"(プロセス ID {1}) の{/}この非表示のウィンドウに送られます。メール クライアントのウィンドウで"
               L"なければ、{/}そのプログラムを終了してください")
TIVORN_MESSAGE(WarningHung,
               L"  warning: the target is not responding; the command is queued and acts once the program responds",
               L"  警告: 送り先は応答していません。コマンドはキューに入り、{/}プログラムが応答してから実行されます")
TIVORN_MESSAGE(WarningGhost,
               L"  warning: Windows shows its ghost {0} \"{1}\" in the target's place; the command goes to the hung "
               L"target behind it, not to the ghost",
               L"  警告: 送り先の代わりに、{/}Windows がゴースト ウィンドウ {0} \"{1}\" を表示しています。コマンドは"
               L"ゴーストではなく、{/}その後ろにある応答していない送り先に送られます")
TIVORN_MESSAGE(
    WarningHigherIntegrity,
    L"  warning: the target's program runs at integrity level {0}, this tool at {1}: Windows refuses a post "
    L"from a lower level (ERROR_ACCESS_DENIED), yet Retreive returns 0",
    L"  警告: 送り先のプログラムは整合性レベル「{0}」、{/}このツールは「{1}」で実行されています。Windows は"
    L"{/}低いレベルから送られたコマンドを拒否します {/}(ERROR_ACCESS_DENIED) が、{/}Retreive は 0 を返します")
TIVORN_MESSAGE(
    CureSameIntegrity,
    L"  cure: run Tivorn and the mail client at the same level (both, or neither, with \"Run{_}as{_}"
    L"administrator\")",
    L"  対処: {/}Tivorn とメール クライアントを{/}同じレベルで実行してください {/}(両方とも「管理者として実行」"
    L"するか、{/}両方ともしないか)")
TIVORN_MESSAGE(WarningOtherDesktop,
               L"  no window passes, and this tool {0}: a tool (or a Tivorn) started on another desktop or in "
               L"session 0 (as a service) sees none of the user's windows; run it as the user, on the user's desktop",
               L"  判定に通るウィンドウがありません。このツールは{0}。別のデスクトップやセッション 0 (サービス) "
               L"で{/}起動したツール (または Tivorn) には、{/}ユーザーのウィンドウが 1 つも見えません。ユーザーとして、"
               L"{/}ユーザーのデスクトップで実行してください")
TIVORN_MESSAGE(ClauseSessionZero, L"runs in session 0, where services run",
               L"サービスが動くセッション 0 で実行されています")
TIVORN_MESSAGE(ClauseNotTheUsersDesktop, L"runs on the desktop {0}, not on the user's WinSta0\\Default",
               L"ユーザーの WinSta0\\Default ではなく、{/}デスクトップ {0} で実行されています")
TIVORN_MESSAGE(ClauseNoVisibleWindow, L"sees no visible window at all",
               L"表示されているウィンドウを 1 つも見つけられません")
TIVORN_MESSAGE(WarningNoMailClientNearMissesOne,
               L"  no window passes: the mail client is not running here, or its title does not pass; {0} near miss "
               L"comes close",
               L"  判定に通るウィンドウがありません。メール クライアントがここで起動していないか、{/}タイトルが判定に"
               L"通りません。惜しい候補が {0} 個あります")
TIVORN_MESSAGE(WarningNoMailClientNearMissesMany,
               L"  no window passes: the mail client is not running here, or its title does not pass; {0} near "
               L"misses come close",
               L"  判定に通るウィンドウがありません。メール クライアントがここで起動していないか、{/}タイトルが判定に"
               L"通りません。惜しい候補が {0} 個あります")
TIVORN_MESSAGE(WarningNoMailClient,
               L"  no window passes: the mail client is not running here, or its title is unlike what the test takes "
               L"(no window is a near miss; tivorn_host{_}windows{_}--all lists every window)",
               L"  判定に通るウィンドウがありません。メール クライアントがここで起動していないか、{/}タイトルが判定の"
               L"求める形とかけ離れています {/}(惜しい候補もありません。tivorn_host{_}windows{_}--all ですべての"
               L"{/}ウィンドウを表示します)")
// The watch's line when a warning no longer applies.
TIVORN_MESSAGE(WarningNameSeveralPass, L"several windows pass", L"複数のウィンドウが判定に通ります")
TIVORN_MESSAGE(WarningNameHidden, L"the target is hidden", L"送り先は非表示のウィンドウです")
TIVORN_MESSAGE(WarningNameHung, L"the target is not responding", L"送り先は応答していません")
TIVORN_MESSAGE(WarningNameGhost, L"Windows shows a ghost in the target's place",
               L"送り先の代わりにゴースト ウィンドウが表示されています")
TIVORN_MESSAGE(WarningNameHigherIntegrity, L"the target runs at a higher integrity level than this tool",
               L"送り先はこのツールより高い整合性レベルで実行されています")
TIVORN_MESSAGE(WarningNameNothingPasses, L"no window passes", L"判定に通るウィンドウがありません")
// watch: each line of a poll starts with the poll's time and what happened.
TIVORN_MESSAGE(WatchStamp, L"+{0} s  ", L"+{0} 秒  ")
TIVORN_MESSAGE(WatchAppeared, L"appeared  ", L"現れました  ")
TIVORN_MESSAGE(WatchRetitled, L"retitled  ", L"タイトルが変わりました  ")
TIVORN_MESSAGE(WatchGone, L"gone      {0} pid {1} {2}  \"{3}\"",
               L"消えました  {0} {/}プロセス ID {1} {/}{2}  {/}\"{3}\"")
TIVORN_MESSAGE(WatchWarningOver, L"warning over: {0}", L"警告は解消しました: {0}")
TIVORN_MESSAGE(WatchNoTarget, L"Retreive would post nothing (no window passes the mail-client test)",
               L"Retreive はどこにもコマンドを送りません {/}(判定に通るウィンドウがありません)")
TIVORN_MESSAGE(WatchStart, L"watching {0} ({1}); {2}", L"{0}を監視しています ({1})。{2}")
TIVORN_MESSAGE(WatchUntilCtrlC, L"polling every {0} ms until Ctrl+C",
               L"Ctrl+C キーを押すまで、{0} ミリ秒ごとに調べます")
TIVORN_MESSAGE(WatchForSeconds, L"polling every {0} ms for {1} s (Ctrl+C ends sooner)",
               L"{1} 秒間、{0} ミリ秒ごとに調べます (Ctrl+C キーで早く終わります)")
TIVORN_MESSAGE(WatchStopped, L"watch stopped by Ctrl+C", L"Ctrl+C キーで監視を中止しました")
TIVORN_MESSAGE(WatchEnded, L"watch ended", L"監視を終了しました")
TIVORN_MESSAGE(TitleBytesLeftOutOne, L"[... {0} byte ...]", L"[... {0} バイト ...]")
TIVORN_MESSAGE(TitleBytesLeftOutMany, L"[... {0} bytes ...]", L"[... {0} バイト ...]")

// report
// The file a user attaches to a question, and its command. The facts in it (numbers, names, paths)
// stay as the system gives them; only the words around them are in the user's language.
TIVORN_MESSAGE(ArgumentReportFiles, L"[PLUGIN.dll] [FILE]", L"[プラグイン.dll] [ファイル]")
TIVORN_MESSAGE(UsageReport,
               L"writes one text file to attach to a question: this tool, Windows, the plug-in "
               L"(PLUGIN.dll, else the quilpen32.dll beside this tool), the programs that have it "
               L"loaded, and the windows that pass, nearly pass or belong to the mail client; every "
               L"other window is only counted. Without FILE: tivorn-report-YYYYMMDD-HHMMSS.txt in "
               L"the current folder. An existing file is never overwritten",
               L"質問に添付する{/}テキスト ファイルを{/} 1 つ保存します。内容は、このツール、"
               L"Windows、プラグイン (プラグイン.dll、省略するとこのツールと同じフォルダーの {/}"
               L"quilpen32.dll)、それを読み込んでいるプログラム、判定に通るウィンドウ、"
               L"惜しい候補、メール クライアントのウィンドウです。ほかのウィンドウは数だけを{/}"
               L"記録します。ファイルを省略すると、{/}tivorn-report-YYYYMMDD-HHMMSS.txt{/} という名前で{/}"
               L"現在のフォルダーに保存します。既存のファイルは上書きしません")
TIVORN_MESSAGE(UsageReportExitCodes,
               L"report: {0} when FILE exists, {1} when it is a folder, {2} when its folder may not be written, "
               L"{3} when the path is too long, {4} when the folder is not there, {5} for a name Windows refuses "
               L"(a device such as NUL), {6} when the file could not be written.",
               L"report では、ファイルが既にあるときは {0}、ファイルがフォルダーのときは {1}、"
               L"フォルダーに書き込めないときは {2}、パスが長すぎるときは {3}、フォルダーがないときは {4}、"
               L"Windows が受け付けない名前{/} (NUL などのデバイス) のときは {/}{5}、書き込めなかったときは {6} です。")
TIVORN_MESSAGE(ReportFileNamedLikeADll, L"'report' takes the DLL first, then the report's file: {0} ends in .dll",
               L"「report」には DLL を先に、レポートのファイルを後に指定してください。{0} は .dll で終わっています")
// What became of the file.
TIVORN_MESSAGE(ReportWritten, L"report written: {0}", L"レポートを保存しました: {0}")
TIVORN_MESSAGE(ReportFileExists,
               L"{0} exists already, and a report never overwrites a file: name another file, or leave FILE out",
               L"{0} は既にあります。レポートはファイルを上書きしません。別のファイル名を指定するか、ファイル名を"
               L"省略してください")
TIVORN_MESSAGE(ReportNamesAFolder, L"{0} is a folder: name a file in it, or run the report there without FILE",
               L"{0} はフォルダーです。その中のファイル名を指定するか、そのフォルダーでファイル名を省略して実行して"
               L"ください")
TIVORN_MESSAGE(ReportFolderNotWritable,
               L"{0} cannot be created: this user may not write in its folder ({1}); choose another folder, such as "
               L"Documents",
               L"{0} を作成できません。このユーザーはそのフォルダーに書き込めません ({1})。ドキュメントなど、別の"
               L"フォルダーを指定してください")
TIVORN_MESSAGE(
    ReportPathTooLong,
    L"{0} is longer than Windows takes from this tool ({1} characters, at most {2}): choose a shorter path",
    L"{0} は、Windows がこのツールから受け付ける長さを{/}超えています{/} ({1} 文字、最大 {2} 文字)。短いパスを"
    L"指定してください")
TIVORN_MESSAGE(ReportFolderMissing, L"the folder of {0} is not there ({1}): check the path",
               L"{0} のフォルダーがありません ({1})。パスを確かめてください")
TIVORN_MESSAGE(
    ReportBadName,
    L"{0}: Windows takes this name for something else than a file (a device such as NUL or CON, or a "
    L"stream after a colon) or refuses it: choose another name",
    L"{0}: Windows はこの名前を{/}ファイル以外のもの{/} (NUL や CON などのデバイス、コロンの後のストリーム) と"
    L"みなすか、受け付けません。別の名前を指定してください")
TIVORN_MESSAGE(ReportWriteFailed, L"{0} could not be written ({1}); no part of it was left behind",
               L"{0} に書き込めませんでした ({1})。書きかけのファイルは残していません")
// After a double-click: the report goes to the Desktop.
TIVORN_MESSAGE(PressReportKeyOrEnter,
               L"Press R to save a report for a question on your Desktop, "
               L"or Enter to close this window.",
               L"R キーを押すと、質問に添付するレポートをデスクトップに保存します。"
               L"Enter キーを押すと、このウィンドウを閉じます。")
TIVORN_MESSAGE(ReportNoDesktop, L"the Desktop folder cannot be found (0x{0}): the report was not saved",
               L"デスクトップ フォルダーが見つかりません (0x{0})。レポートは保存していません")
// The file's first lines: what it holds and what it leaves out.
TIVORN_MESSAGE(ReportTitle, L"tivorn_host report, {0} (local time)", L"tivorn_host のレポート ({0}、ローカル時刻)")
TIVORN_MESSAGE(ReportHolds,
               L"This file holds what a question about the Quilpen plug-in for Tivorn needs: this tool, Windows, "
               L"where the tool runs, the plug-in file, the programs that have quilpen32.dll loaded, the windows that "
               L"pass the mail-client test or nearly pass, and the programs named like the mail client with all their "
               L"windows, titles included. Paths are shown as they are.",
               L"このファイルには、Tivorn 用 Quilpen プラグインについて質問するときに{/}必要な情報が入っています。"
               L"内容は、このツール、Windows、このツールの実行環境、プラグインのファイル、{/}"
               L"quilpen32.dll を読み込んでいるプログラム、判定に通るウィンドウと惜しい候補、"
               L"名前がメール クライアントに似たプログラムと{/}そのすべてのウィンドウ (タイトルを含みます) です。"
               L"パスはそのまま記録しています。")
TIVORN_MESSAGE(ReportLeavesOut,
               L"It leaves out every other window: those are only counted, without title, program or class. This tool "
               L"wrote this file and nothing else. Read it before you attach it.",
               L"ほかのウィンドウは数だけを記録し、タイトル、プログラム、クラスは含めていません。"
               L"このツールが書き込んだのはこのファイルだけです。添付する前に内容を確かめてください。")
TIVORN_MESSAGE(ReportListSeparator, L", ", L"、")
TIVORN_MESSAGE(ReportPath, L"path: {0}", L"パス: {0}")
TIVORN_MESSAGE(ReportError, L"error {0}", L"エラー {0}")
TIVORN_MESSAGE(ReportBits, L"{0}-bit", L"{0} ビット")
TIVORN_MESSAGE(ReportBitsWow64, L"{0}-bit (WOW64)", L"{0} ビット (WOW64)")
TIVORN_MESSAGE(ReportBitsUnknown, L"bitness not known", L"ビット数は不明")
// The tool.
TIVORN_MESSAGE(ReportSectionTool, L"This tool", L"このツール")
TIVORN_MESSAGE(ReportTool, L"tivorn_host.exe, file version {0}, {1}", L"tivorn_host.exe、ファイル バージョン {0}、{1}")
TIVORN_MESSAGE(ReportToolNoVersion, L"tivorn_host.exe, no file version, {0}",
               L"tivorn_host.exe、ファイル バージョンなし、{0}")
TIVORN_MESSAGE(ReportPathUnknown, L"path: not known (Windows does not say)", L"パス: 不明 (Windows から取得できません)")
// Windows.
TIVORN_MESSAGE(ReportSectionWindows, L"Windows", L"Windows")
TIVORN_MESSAGE(ReportWindowsVersion, L"Windows {0} (as the system reports it)",
               L"Windows {0} (システムが報告するバージョン)")
TIVORN_MESSAGE(ReportWindowsVersionUnknown, L"the Windows version is not known (RtlGetVersion did not answer)",
               L"Windows のバージョンは不明です{/} (RtlGetVersion から取得できません)")
TIVORN_MESSAGE(ReportProductClient, L"client", L"クライアント")
TIVORN_MESSAGE(ReportProductServer, L"server", L"サーバー")
TIVORN_MESSAGE(ReportProductDomainController, L"domain controller", L"ドメイン コントローラー")
TIVORN_MESSAGE(ReportWindowsBitsWow64, L"{0}-bit Windows; this {1}-bit tool runs under WOW64",
               L"{0} ビット版 Windows。この {1} ビットのツールは WOW64 で実行されています")
TIVORN_MESSAGE(ReportWindowsBitsNative, L"{0}-bit Windows; this {1}-bit tool does not run under WOW64",
               L"{0} ビット版 Windows。この {1} ビットのツールは WOW64 では実行されていません")
TIVORN_MESSAGE(ReportWindowsBitsUnknown, L"whether Windows is 32- or 64-bit is not known",
               L"Windows が 32 ビット版か 64 ビット版かは不明です")
TIVORN_MESSAGE(ReportCodePages, L"ANSI code page {0}, OEM code page {1}",
               L"ANSI コード ページ {0}、OEM コード ページ {1}")
TIVORN_MESSAGE(ReportLanguage, L"Windows display language {0} (0x{1}), regional format {2}",
               L"Windows の表示言語 {0} (0x{1})、地域の形式 {2}")
// Where the tool runs.
TIVORN_MESSAGE(ReportSectionPlace, L"Where this tool runs", L"このツールの実行環境")
TIVORN_MESSAGE(ReportSession, L"session {0}, window station and desktop {1}",
               L"セッション {0}、ウィンドウ ステーションとデスクトップ {1}")
TIVORN_MESSAGE(ReportIntegrity, L"integrity level {0}; {1}", L"整合性レベル {0}。{1}")
TIVORN_MESSAGE(ReportElevatedFull, L"elevated", L"管理者特権あり")
TIVORN_MESSAGE(ReportElevatedOneToken, L"elevated (User Account Control gives this user one full token)",
               L"管理者特権あり{/} (ユーザー アカウント制御による{/}制限付きトークンがありません)")
TIVORN_MESSAGE(ReportNotElevatedLimited,
               L"not elevated (an administrator's limited token; \"Run as administrator\" gives the full one)",
               L"管理者特権なし (管理者の制限付きトークン。「管理者として実行」すると管理者特権が付きます)")
TIVORN_MESSAGE(ReportNotElevated, L"not elevated", L"管理者特権なし")
TIVORN_MESSAGE(ReportElevationUnknown, L"whether it runs elevated is not known", L"管理者特権の有無は不明です")
// The plug-in.
TIVORN_MESSAGE(ReportSectionPlugin, L"The plug-in", L"プラグイン")
TIVORN_MESSAGE(ReportPluginNamed, L"the DLL named on the command line", L"コマンド ラインで指定された DLL")
TIVORN_MESSAGE(ReportPluginBeside, L"the quilpen32.dll beside this tool", L"このツールと同じフォルダーの quilpen32.dll")
TIVORN_MESSAGE(ReportPluginNoFolder,
               L"no DLL was named, and this tool's own folder is not known: name the DLL (tivorn_host report "
               L"PLUGIN.dll)",
               L"DLL が指定されておらず、このツールのフォルダーも不明です。"
               L"DLL を指定してください (tivorn_host report プラグイン.dll)")
TIVORN_MESSAGE(ReportFileMissing, L"the file is not there ({0})", L"ファイルがありません ({0})")
TIVORN_MESSAGE(ReportFileIsAFolder, L"it is a folder, not a DLL", L"フォルダーです。DLL ではありません")
TIVORN_MESSAGE(ReportFileSize, L"{0} bytes", L"{0} バイト")
TIVORN_MESSAGE(ReportFileVersion, L"file version {0}", L"ファイル バージョン {0}")
TIVORN_MESSAGE(ReportNoFileVersion, L"no file version", L"ファイル バージョンなし")
TIVORN_MESSAGE(ReportMachine, L"{0} (machine 0x{1})", L"{0} (マシンの種類 0x{1})")
TIVORN_MESSAGE(ReportNoImage, L"no PE header: not a Windows DLL",
               L"PE ヘッダーがありません (Windows の DLL ではありません)")
TIVORN_MESSAGE(ReportSha256, L"SHA-256 {0}", L"SHA-256 {0}")
TIVORN_MESSAGE(ReportSha256Unknown, L"SHA-256 not known (the file cannot be read)",
               L"SHA-256 は不明 (ファイルを読み取れません)")
TIVORN_MESSAGE(ReportInfoHeader, L"as tivorn_host info shows it:", L"tivorn_host info で表示される内容:")
TIVORN_MESSAGE(ReportPluginUnusable, L"tivorn_host info cannot use it:", L"tivorn_host info では使えません:")
// The mark Windows puts on a downloaded file.
TIVORN_MESSAGE(ReportMark, L"mark of the web: {0}", L"Web のマーク: {0}")
TIVORN_MESSAGE(ReportMarkZone, L"Zone.Identifier says ZoneId={0} ({1})", L"Zone.Identifier は ZoneId={0} ({1}) です")
TIVORN_MESSAGE(ReportMarkZoneWithAddresses,
               L"Zone.Identifier says ZoneId={0} ({1}) and names the addresses it came from, which this report leaves "
               L"out",
               L"Zone.Identifier は ZoneId={0} ({1}) です。"
               L"取得元のアドレスも記録されていますが、このレポートには含めていません")
TIVORN_MESSAGE(ReportMarkSmartScreen,
               L"a double-click may show SmartScreen's \"Windows protected your PC\": README.txt says what to do",
               L"ダブルクリックすると{/} SmartScreen の「Windows によって PC が保護されました」が{/}"
               L"表示されることがあります。対処方法は README.ja.txt に書いてあります")
TIVORN_MESSAGE(ReportMarkNoZone, L"a Zone.Identifier stream that names no zone",
               L"ゾーンを示さない Zone.Identifier ストリームがあります")
TIVORN_MESSAGE(ReportMarkNone, L"none (no Zone.Identifier stream)", L"なし (Zone.Identifier ストリームがありません)")
TIVORN_MESSAGE(ReportMarkFileUnavailable, L"not known: the file cannot be read ({0})",
               L"不明: ファイルを読み取れません ({0})")
TIVORN_MESSAGE(ReportMarkVolumeUnknown, L"not known: the drive does not say whether it holds named streams ({0})",
               L"不明: ドライブが{/}名前付きストリームに{/}対応しているかわかりません ({0})")
TIVORN_MESSAGE(ReportMarkNoStreams,
               L"not known: this drive has no named streams to keep it in (FAT32, exFAT, many network shares, Wine)",
               L"不明: マークを記録する{/}名前付きストリームに{/}ドライブが対応していません {/}"
               L"(FAT32、exFAT、多くのネットワーク共有、Wine)")
TIVORN_MESSAGE(ReportMarkUnreadable, L"not known: the Zone.Identifier stream cannot be read ({0})",
               L"不明: Zone.Identifier ストリームを読み取れません ({0})")
TIVORN_MESSAGE(ZoneLocalMachine, L"My Computer", L"マイ コンピューター")
TIVORN_MESSAGE(ZoneIntranet, L"Local intranet", L"ローカル イントラネット")
TIVORN_MESSAGE(ZoneTrusted, L"Trusted sites", L"信頼済みサイト")
TIVORN_MESSAGE(ZoneInternet, L"Internet", L"インターネット")
TIVORN_MESSAGE(ZoneRestricted, L"Restricted sites", L"制限付きサイト")
TIVORN_MESSAGE(ZoneOther, L"a zone of its own", L"独自のゾーン")
// The notifier as it runs.
TIVORN_MESSAGE(ReportSectionNotifier, L"The notifier as it runs: processes with quilpen32.dll loaded",
               L"実行中の通知ソフト: quilpen32.dll を読み込んでいるプロセス")
TIVORN_MESSAGE(ReportNotifierLookedInto, L"processes looked into: {0} (quilpen32.dll in any letter case)",
               L"調べたプロセス {0} 個{/} (quilpen32.dll の大文字と小文字は区別しません)")
TIVORN_MESSAGE(ReportNotifierNone,
               L"none of them has it loaded: Tivorn is not running, runs without this plug-in, or runs where this "
               L"tool cannot look",
               L"調べたプロセスの中に、読み込んでいるものはありません。Tivorn が起動していないか、"
               L"このプラグインなしで動いているか、このツールから調べられないところで動いています")
TIVORN_MESSAGE(ReportNotifierNotListed, L"the processes could not be listed ({0})",
               L"プロセスの一覧を取得できませんでした ({0})")
TIVORN_MESSAGE(ReportNotifierProcess, L"{0}, pid {1}, {2}", L"{0}、プロセス ID {1}、{2}")
TIVORN_MESSAGE(ReportNotifierModule, L"  loaded: {0}", L"  読み込んでいるファイル: {0}")
TIVORN_MESSAGE(ReportNotifierModulePathUnknown, L"  loaded: a quilpen32.dll whose path Windows does not say",
               L"  読み込んでいるファイル: {/}パスを取得できない quilpen32.dll")
TIVORN_MESSAGE(ReportSameAsPlugin, L"the same file as the plug-in above (the same SHA-256)",
               L"上のプラグインと同じファイルです (SHA-256 が同じです)")
TIVORN_MESSAGE(ReportOtherThanPlugin, L"another file than the plug-in above (another SHA-256)",
               L"上のプラグインとは別のファイルです (SHA-256 が違います)")
TIVORN_MESSAGE(ReportUnseenOtherBitness,
               L"64-bit processes not looked into: {0}; a 32-bit tool cannot read their modules, the tivorn_host.exe "
               L"from {1} can",
               L"64 ビットのプロセス {0} 個は調べていません。32 ビットのツールはそのモジュールを読み取れません。"
               L"{1} の tivorn_host.exe なら調べられます")
TIVORN_MESSAGE(ReportUnseenCannotOpen,
               L"processes that could not be opened: {0} (services, other users' programs, and programs run as "
               L"administrator, which this tool can look into when it runs as administrator too)",
               L"開けなかったプロセス {0} 個 (サービス、ほかのユーザーのプログラム、"
               L"管理者として実行されているプログラム。最後のものは、このツールを管理者として実行すると{/}"
               L"調べられます)")
TIVORN_MESSAGE(ReportUnseenListFailed, L"processes opened whose module lists could not be read: {0}",
               L"開けたものの、{/}モジュールの一覧を読み取れなかったプロセス {0} 個")
TIVORN_MESSAGE(ReportUnseenEnded, L"processes that ended while they were looked at: {0}",
               L"調べている間に終了したプロセス {0} 個")
// The mail client as Tivorn would see it, and the programs named like it.
TIVORN_MESSAGE(ReportSectionMailClient, L"The mail client as Tivorn would see it",
               L"Tivorn から見たメール クライアント")
TIVORN_MESSAGE(ReportNothingListed, L"no window passes the mail-client test or nearly passes",
               L"判定に通るウィンドウも惜しい候補もありません")
TIVORN_MESSAGE(ReportSectionPrograms, L"Programs that look like the mail client (\"quilpen\" in the file name)",
               L"メール クライアントらしいプログラム{/} (ファイル名に \"quilpen\" を含むもの)")
TIVORN_MESSAGE(ReportNoPrograms, L"no running program has \"quilpen\" in its file name",
               L"ファイル名に \"quilpen\" を含むプログラムは{/}実行されていません")
TIVORN_MESSAGE(ReportProgram, L"{0}, pid {1}, {2}, integrity level {3}, session {4}",
               L"{0}、プロセス ID {1}、{2}、整合性レベル {3}、セッション {4}")
TIVORN_MESSAGE(ReportProgramWindows, L"  its top-level windows:", L"  トップレベル ウィンドウ:")
TIVORN_MESSAGE(ReportProgramNoWindows, L"  no top-level window", L"  トップレベル ウィンドウはありません")
// Every other window.
TIVORN_MESSAGE(ReportSectionOtherWindows, L"Other windows", L"その他のウィンドウ")
TIVORN_MESSAGE(ReportOtherWindows, L"other top-level windows: {0}, counted only, without title, program or class",
               L"その他のトップレベル ウィンドウ {0} 個: 数だけを記録し、タイトル、プログラム、クラスは含めていません")
