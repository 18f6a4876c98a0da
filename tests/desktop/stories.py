#!/usr/bin/env python3
"""What a user does with Brevlin on an X desktop, each story a test of its own.

Run one under a fresh display: xvfb-run -a python3 stories.py STORY, with $BREVLIN naming the
program and $BREVLIN_CLI the command line.
"""

import os
import random
import time

from desktop import TEMPORARY_DOCUMENT, check, main, run, wait_until

PAGE = b"<html>\r\n<body>\r\n<p>One</p>\r\n</body>\r\n</html>\r\n"
PROGRESS = r"Optimizing\.\.\."


def bar(shot):
    """How far the progress bar has come: its coloured pixels across the window's middle."""
    return shot.coloured_in_row(shot.height // 2)


def list_icons(session, dialog):
    """The icons of the first three entries of the file dialog's list, once it shows three:
    the list is the white area under the dialog's top row, each entry a band of rows in it
    that starts with its icon."""
    shot = session.screenshot(dialog)
    white = (255, 255, 255)
    x = shot.width // 2
    top = next((y for y in range(shot.height) if shot.pixel(x, y) == white), None)
    if top is None:
        return None
    bottom = next((y for y in range(top, shot.height) if shot.pixel(x, y) != white), top)
    left = next((x for x in range(x, -1, -1) if shot.pixel(x, top) != white), -1) + 1
    right = next((x for x in range(x, shot.width) if shot.pixel(x, top) != white), shot.width)
    inside = shot.crop(left, top, right - left, bottom - top)
    entries = inside.bands(white)
    if len(entries) != 3:
        return None
    icons = []
    for first, last in entries:
        start = next(x for x in range(inside.width)
                     if any(inside.pixel(x, y) != white for y in range(first, last)))
        icons.append(inside.crop(start, first, 16, last - first).data)
    return icons


def wait_file(session, name, expected, what):
    """Waits until the document `name` holds `expected` (bytes, or a function of the bytes)."""
    holds = expected if callable(expected) else (lambda data: data == expected)
    try:
        wait_until(what, lambda: holds(session.read_document(name)), timeout=10)
    except AssertionError as failure:
        raise type(failure)(f"{failure}; the file holds {session.read_document(name)[:300]!r}")


def lines(data):
    """The lines of a text, whatever its line ends."""
    return data.replace(b"\r\n", b"\n").rstrip(b"\n").split(b"\n")


def old_style_html(size):
    """An old-style Windows-1252 book of about `size` bytes, dense with presentation tags (a
    tag every 10 to 30 characters) so that optimizing it takes long enough to watch."""
    words = [b"reader", b"caf\xe9", b"na\xefve", b"page", b"&amp;", b"&eacute;t\xe9"]
    tags = [b'<FONT FACE="Arial" SIZE="3" COLOR="#800000">', b"</FONT>", b"<B>", b"</B>",
            b'<P ALIGN="center" CLASS="body">', b"</P>", b'<DIV ALIGN="right">', b"</DIV>",
            b"<BR>", b'<TD WIDTH="10" BGCOLOR="red">']
    rnd = random.Random(7)
    parts = [b"<HTML><BODY>\r\n"]
    length = 0
    while length < size:
        text = b" ".join(rnd.choice(words) for _ in range(rnd.randint(1, 4)))
        part = text + rnd.choice(tags) + (b"\r\n" if rnd.random() < 0.1 else b"")
        parts.append(part)
        length += len(part)
    parts.append(b"</BODY></HTML>\r\n")
    return b"".join(parts)


def save_a_typed_line_with_ctrl_s(session):
    session.write_document("page.htm", PAGE)
    session.open_document("page.htm")
    session.key("ctrl+Home")
    session.type("<p>Two</p>")
    session.key("Return")
    session.key("ctrl+s")  # pressed and released at once, as xdotool sends it
    session.answer_file_dialog("Save As HTM")
    wait_file(session, "page.htm", b"<p>Two</p>\r\n" + PAGE, "the typed line in the saved file")


def optimize_save_then_undo_and_save_the_original(session):
    original = (b"<HTML>\n<BODY>\n<CENTER><B>Caf\xe9</B></CENTER>\n\n"
                b"<P ALIGN=center>one&nbsp;two</P>\n   \n</BODY>\n</HTML>\n")
    session.write_document("book.htm", original)
    reference = os.path.join(session.root, "book.htm")
    with open(reference, "wb") as f:
        f.write(original)
    optimized = run(session.cli, "optimize", reference)
    check(optimized and optimized != original, "brevlin-cli optimize wrote nothing new")

    session.open_document("book.htm")
    session.click_button("sbOptimize")
    session.click_button_for_window("sbSave", "Save As HTM")  # once Optimize has ended
    session.answer_file_dialog("Save As HTM")
    wait_file(session, "book.htm", optimized, "the optimized document as brevlin-cli writes it")

    session.key("ctrl+z")
    session.click_button("sbSave")
    session.answer_file_dialog("Save As HTM")
    wait_file(session, "book.htm", lambda data: lines(data) == lines(original),
              "the original document after Undo")


def closing_with_unsaved_changes_asks_and_no_discards_them(session):
    session.write_document("page.htm", PAGE)
    session.open_document("page.htm")
    temporary = os.path.join(session.program_folder, TEMPORARY_DOCUMENT)
    check(os.path.exists(temporary), "opening left no temporary document")
    session.type("x")
    session.activate(session.window)
    session.key("alt+F4")  # the window manager asks the window to close
    prompt = session.wait_window("Information")
    session.activate(prompt)
    session.key("alt+n")
    status = session.wait_exit()
    check(status == 0, f"the program ended with status {status}:\n{session.program_output()}")
    check(not os.path.exists(temporary), "the temporary document is still there")
    check(session.read_document("page.htm") == PAGE, "the document changed")
    with open(os.path.join(session.program_folder, "Brevlin.ini"), "rb") as f:
        check(b"FormWidth=" in f.read(), "the settings file lacks the window's bounds")


def the_progress_window_is_drawn_centred_and_its_bar_moves(session):
    session.write_document("big.htm", old_style_html(10_000_000))
    session.open_document("big.htm")
    session.click_button("sbOptimize")
    progress = session.wait_window(PROGRESS, timeout=60)  # after loading and colouring 10 MB
    left, top, width, height = session.geometry(progress)

    # Screenshots until the window closes, each checked as it is taken.
    faults, bars = [], []
    started = time.monotonic()
    while (shot := session.screenshot(progress)) is not None:
        seconds = time.monotonic() - started
        check(seconds < 60, "the progress window is still there after a minute")
        dark, plain = shot.dark_fraction(), shot.plain_edges()
        if not faults and (dark >= 0.05 or not plain):
            faults.append(f"the window is not fully drawn {seconds:.2f} s after it showed "
                          f"({dark:.0%} black, edges {'plain' if plain else 'not plain'})")
        bars.append(bar(shot))
    if len(bars) < 2 or max(bars) <= bars[0]:
        faults.append(f"the bar did not move on in {len(bars)} screenshots ({bars[:1]})")

    owner_left, owner_top, owner_width, owner_height = session.geometry(session.window)
    offset = (left + width // 2 - (owner_left + owner_width // 2),
              top + height // 2 - (owner_top + owner_height // 2))
    if max(map(abs, offset)) > 30:
        faults.append(f"the window's centre is {offset} pixels from the main window's")
    check(not faults, "; ".join(faults))


def closing_during_a_long_open_asks_and_yes_ends_the_program(session):
    session.write_document("big.htm", old_style_html(50_000_000))
    session.start("big.htm")  # the window shows while the document loads
    session.activate(session.window)
    session.key("alt+F4")
    question = wait_until("the question whether to stop the open", lambda: next(
        (window for window in session.find_windows("Brevlin") if window != session.window),
        None))
    session.activate(question)
    session.key("alt+y")
    status = session.wait_exit()
    check(status == 0, f"the program ended with status {status}:\n{session.program_output()}")


def typing_during_optimize_changes_nothing_and_the_window_stays_alive(session):
    session.write_document("big.htm", old_style_html(10_000_000))
    reference = os.path.join(session.root, "big.htm")
    with open(reference, "wb") as f:
        f.write(session.read_document("big.htm"))
    optimized = run(session.cli, "optimize", reference)
    session.open_document("big.htm")
    session.click_button("sbOptimize")
    session.wait_window(PROGRESS, timeout=60)
    session.activate(session.window)
    session.type("typed")
    session.key("ctrl+End", "ctrl+Home")  # the text still scrolls
    session.check_running()
    session.click_button_for_window("sbSave", "Save As HTM", timeout=120)  # once it has ended
    session.answer_file_dialog("Save As HTM")
    wait_file(session, "big.htm", optimized, "the optimized document without the typed keys")


def the_file_dialog_shows_icons_opens_with_enter_and_cancels_with_escape(session):
    session.write_document("page.htm", PAGE)
    os.mkdir(os.path.join(session.documents, "chapters"))
    session.start()
    session.click_button("sbOpen")
    dialog = session.wait_window("Open HTM")
    def folders_and_file_told_apart():
        icons = list_icons(session, dialog)
        return icons and icons[0] == icons[1] != icons[2]
    wait_until('one icon for ".." and "chapters" and another for "page.htm" in the file list',
               folders_and_file_told_apart, timeout=10)

    session.activate(dialog)
    session.type("page.htm")
    session.key("Return")
    session.wait_gone("Open HTM")
    session.wait_title("page.htm - Brevlin")

    session.click_button("sbOpen")
    session.activate(session.wait_window("Open HTM"))
    session.type("missing.htm")
    session.key("Escape")
    session.wait_gone("Open HTM")
    check(session.title() == "page.htm - Brevlin", "Escape changed the document")


def the_status_panels_show_their_whole_texts(session):
    # Counts of 6 and 7 digits: at the first-start size an even share of the bar cut them.
    session.write_document("long.htm", b"<p>a</p>\r\n" * 100_000)
    session.open_document("long.htm")
    session.activate(session.window)
    session.key("ctrl+End")

    def whole(counts):
        panels = session.status_panels()
        return (len(panels) == 5 and panels[1][2] == counts and panels[0][2] != "1 : 1"
                and all(shown >= needed for shown, needed, _ in panels))
    counts = "Lines: 100000     Chars: 1000000"
    for size in ("first-start size", "minimum width"):
        if size == "minimum width":
            run("xdotool", "windowsize", str(session.window), "100", "375")
        try:
            wait_until(f"every status panel to show its whole text at the {size}",
                       lambda: whole(counts), timeout=30)
        except Failure as failure:
            raise Failure(f"{failure}: {session.geometry(session.window)[2]} pixels wide, "
                          f"(shown, needed, text) {session.status_panels()}")


def find_next_gives_the_editor_the_keyboard_and_uncovers_the_match(session):
    # The Find dialog opens 200 by 50 pixels into the editor, where the match is.
    text = b"\r\n" * 3 + b"x" * 40 + b" needle\r\n"
    session.write_document("page.htm", text)
    session.open_document("page.htm")
    session.activate(session.window)
    session.key("ctrl+f")
    dialog = session.wait_window("Find")
    session.activate(dialog)
    session.type("needle")
    session.key("Return")

    def match_in_view():
        """Highlighted pixels of the editor that the dialog does not cover."""
        screen = session.screenshot(session.screen.root)
        left, top, width, height = session.geometry(session.window)
        d_left, d_top, d_width, d_height = session.frame_geometry(dialog)
        return sum(1 for y in range(top + 40, top + height - 60) for x in range(left, left + width)
                   if not (d_left <= x < d_left + d_width and d_top <= y < d_top + d_height)
                   and max(screen.pixel(x, y)) - min(screen.pixel(x, y)) > 60) > 300
    wait_until("the match shown beside the Find dialog", match_in_view, timeout=10)
    session.type("pin")  # over the match, in the editor
    session.key("ctrl+s")
    session.answer_file_dialog("Save As HTM")
    wait_file(session, "page.htm", text.replace(b"needle", b"pin"), "the match typed over")


def the_file_dialog_opens_any_file_from_the_keyboard(session):
    session.write_document("page.htm", PAGE)
    os.mkdir(os.path.join(session.documents, "chapters"))
    session.write_document("chapters/one.htm", PAGE)
    session.start()

    def open_with_keys(*keys):
        session.activate(session.window)
        session.key("ctrl+o")
        session.activate(session.wait_window("Open HTM"))
        session.key("Tab", "Tab", "Tab", "Tab")  # from the name box to the list
        for key in keys:
            session.key(key)
            time.sleep(0.2)  # a folder is read before its entries can be moved through
        session.wait_gone("Open HTM")

    # The list holds "..", "chapters" and "page.htm", then "..", "one.htm".
    open_with_keys("Home", "Down", "Return", "Home", "Down", "Return")
    session.wait_title("one.htm - Brevlin")
    open_with_keys("BackSpace", "Home", "Down", "Down", "Return")
    session.wait_title("page.htm - Brevlin")


def dropping_a_folder_on_a_modified_document_is_refused_before_any_prompt(session):
    session.write_document("page.htm", PAGE)
    os.mkdir(os.path.join(session.documents, "chapters"))
    session.open_document("page.htm")
    session.type("x")
    wait_until("the typed letter in the counts",
               lambda: any(text.endswith(f"Chars: {len(PAGE) + 1}")
                           for _, _, text in session.status_panels()))
    session.drop(os.path.join(session.documents, "chapters"))
    refusal = session.wait_window("Brevlin")
    check(not session.find_windows("Information"), "the save prompt came first")
    session.activate(refusal)
    session.key("Return")
    session.wait_gone("Brevlin")
    check(session.title() == "page.htm - Brevlin", "the drop changed the document")
    # Still modified: closing asks.
    session.activate(session.window)
    session.key("alt+F4")
    session.activate(session.wait_window("Information"))
    session.key("alt+n")
    check(session.wait_exit() == 0, "the program did not end")
    check(session.read_document("page.htm") == PAGE, "the document changed")


def alt_letters_that_are_no_shortcuts_type_nothing(session):
    session.write_document("page.htm", PAGE)
    session.open_document("page.htm")
    session.key("alt+f", "alt+e", "alt+n")
    session.activate(session.window)
    session.key("alt+F4")  # a modified document would be asked about; this one just closes
    status = session.wait_exit()
    check(status == 0, f"the program did not close at once (status {status}): "
                       f"{sorted(session.screen.windows().values())}")
    check(session.read_document("page.htm") == PAGE, "the document changed")


def the_about_window_has_no_close_box_and_escape_closes_it(session):
    session.start()
    session.click_button("sbAbout")
    about = session.wait_window("About Brevlin 1.0")
    extents = run("xprop", "-id", str(about), "_NET_FRAME_EXTENTS").decode()
    # Openbox gives every window with a title bar a close box.
    check("= 0, 0, 0, 0" in extents, f"the window manager framed the About window: {extents}")
    session.activate(about)
    session.key("Escape")
    session.wait_gone("About Brevlin 1.0")
    session.check_running()


def numbered_lines(count):
    """A document of `count` lines, each "<p>N</p>" indented far from the left edge."""
    return b"<html>\r\n" + b"".join(b"          <p>%d</p>\r\n" % n for n in range(2, count)) + \
        b"</html>\r\n"


def choose_from_context_menu(session, entries_from_the_end):
    """Opens the editor's context menu in the middle of the window and chooses the entry that
    many places from its end (1 is the last), going up from below."""
    left, top, width, height = session.geometry(session.window)
    session.activate(session.window)
    run("xdotool", "mousemove", "--window", str(session.window), str(width // 2),
        str(height // 2), "click", "3")
    time.sleep(0.5)
    for _ in range(entries_from_the_end):
        session.key("Up")
    session.key("Return")


def toggle_line_numbers(session):
    """Line Numbers is the context menu's entry before the last, Check As You Type."""
    choose_from_context_menu(session, 2)


def options_file(session):
    path = os.path.join(session.program_folder, "Brevlin Options.ini")
    return open(path, "rb").read() if os.path.exists(path) else b""


def line_numbers_show_toggle_and_stay_off_after_a_restart(session):
    session.write_document("page.htm", numbered_lines(40))
    session.open_document("page.htm")

    def gutter_ink():
        """The share of inked pixels in the editor's leftmost strip, where only line numbers
        stand: the text starts ten blanks in."""
        strip = session.screenshot(session.window).crop(4, 50, 14, 120)
        data = strip.data
        inked = sum(1 for i in range(0, len(data), 3) if max(data[i:i + 3]) < 160)
        return inked / (strip.width * strip.height)
    wait_until("line numbers at the editor's left", lambda: gutter_ink() > 0.02)
    toggle_line_numbers(session)
    wait_until("the line numbers gone", lambda: gutter_ink() == 0)
    wait_until("the switch kept", lambda: b"LineNumbers=0" in options_file(session))
    session.activate(session.window)
    session.key("alt+F4")  # nothing changed: no prompt
    status = session.wait_exit()
    check(status == 0, f"the program ended with status {status}")

    session.open_document("page.htm")
    time.sleep(1)
    check(gutter_ink() == 0, "the line numbers came back after a restart")
    toggle_line_numbers(session)
    wait_until("line numbers shown again", lambda: gutter_ink() > 0.02)
    wait_until("the switch kept", lambda: b"LineNumbers=1" in options_file(session))


def check_as_you_type_marks_the_error_and_leaves_the_caret(session):
    session.write_document("page.htm", b"<html>\r\n<p>one</p>\r\n</html>\r\n")
    session.open_document("page.htm")

    def marked_pixels():
        """Pixels in the error colour in the editor's upper part: red, or the blue a settings
        file without the colour gives."""
        shot = session.screenshot(session.window).crop(20, 50, 300, 60)
        data = shot.data
        return sum(1 for i in range(0, len(data), 3)
                   if data[i + 1] < 90 and min(data[i], data[i + 2]) < 90 and
                   max(data[i], data[i + 2]) > 180)
    check(marked_pixels() == 0, "the error colour in the editor before any check")
    choose_from_context_menu(session, 1)  # Check As You Type, the last entry
    wait_until("the switch kept", lambda: b"CheckAsYouType=1" in options_file(session))
    session.activate(session.window)
    session.key("ctrl+Home", "Down", "Right", "Right", "Right")
    session.type("<b>")  # a start tag the end tag </p> does not match
    wait_until("the error marked", lambda: marked_pixels() > 20)
    session.type("x")  # where the caret was left
    session.key("ctrl+s")
    session.answer_file_dialog("Save As HTM")
    wait_file(session, "page.htm", lambda data: lines(data)[1] == b"<p><b>xone</p>",
              "x typed after the <b> the check marked")


def ctrl_g_goes_to_a_line_and_column(session):
    text = numbered_lines(200)
    session.write_document("page.htm", text)
    session.open_document("page.htm")
    session.activate(session.window)
    session.key("ctrl+g")
    dialog = session.wait_window("Go to Line")
    session.activate(dialog)
    session.type("150:11")
    session.key("Return")
    session.wait_gone("Go to Line")
    session.type("X")
    session.key("ctrl+s")
    session.answer_file_dialog("Save As HTM")
    expected = lines(text)
    expected[149] = expected[149][:10] + b"X" + expected[149][10:]
    wait_file(session, "page.htm", lambda data: lines(data) == expected,
              "X typed at line 150, column 11")


def double_click_on_the_error_line_goes_to_the_error(session):
    text = b"<html>\r\n<p>one</p>\r\n<p>two &amp three</p>\r\n</html>\r\n"
    session.write_document("page.htm", text)
    session.open_document("page.htm")
    session.click_button("sbSyntaxCheck")
    left, top, width, height = session.geometry(session.window)
    time.sleep(1)
    # The error list is the one-line strip above the status bar.
    run("xdotool", "mousemove", "--window", str(session.window), str(width // 2),
        str(height - 30), "click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(0.5)
    session.type(";")  # where libxml2 wanted the ";"
    session.key("ctrl+s")
    session.answer_file_dialog("Save As HTM")
    wait_file(session, "page.htm", lambda data: lines(data) == lines(text.replace(b"&amp", b"&amp;")),
              "the missing ; typed where the error is")


def ctrl_y_redoes_optimize(session):
    original = (b"<HTML>\n<BODY>\n<CENTER><B>Caf\xe9</B></CENTER>\n\n"
                b"<P ALIGN=center>one&nbsp;two</P>\n</BODY>\n</HTML>\n")
    session.write_document("book.htm", original)
    reference = os.path.join(session.root, "book.htm")
    with open(reference, "wb") as f:
        f.write(original)
    optimized = run(session.cli, "optimize", reference)
    session.open_document("book.htm")
    session.click_button("sbOptimize")
    session.click_button_for_window("sbSave", "Save As HTM")  # once Optimize has ended
    session.key("Escape")
    session.wait_gone("Save As HTM")
    session.activate(session.window)
    session.key("ctrl+z")
    session.key("ctrl+y")
    session.key("ctrl+s")
    session.answer_file_dialog("Save As HTM")
    wait_file(session, "book.htm", optimized, "the optimized document again after Ctrl+Y")


def a_regex_replace_all_rewrites_every_match(session):
    text = b"<html>\r\n<B>one</B> and <B>two</B>\r\n<b>three</B>\r\n</html>\r\n"
    session.write_document("page.htm", text)
    session.open_document("page.htm")
    session.activate(session.window)
    session.key("ctrl+h")
    dialog = session.wait_window("Replace")
    session.activate(dialog)
    session.type("<B>([a-z]+)</B>")
    session.key("Tab")
    session.type("<span>\\1</span>")
    session.key("alt+x", "alt+c", "alt+a")  # regular expression, match case, Replace All
    time.sleep(0.5)
    session.key("Escape")
    session.wait_gone("Replace")
    session.activate(session.window)
    session.key("ctrl+s")
    session.answer_file_dialog("Save As HTM")
    expected = b"<html>\r\n<span>one</span> and <span>two</span>\r\n<b>three</B>\r\n</html>\r\n"
    wait_file(session, "page.htm", expected, "every case-matching <B> rewritten")


if __name__ == "__main__":
    main({
        "save_with_ctrl_s": save_a_typed_line_with_ctrl_s,
        "optimize_and_undo": optimize_save_then_undo_and_save_the_original,
        "close_unsaved": closing_with_unsaved_changes_asks_and_no_discards_them,
        "progress_window": the_progress_window_is_drawn_centred_and_its_bar_moves,
        "close_during_open": closing_during_a_long_open_asks_and_yes_ends_the_program,
        "type_during_optimize": typing_during_optimize_changes_nothing_and_the_window_stays_alive,
        "file_dialog": the_file_dialog_shows_icons_opens_with_enter_and_cancels_with_escape,
        "about_window": the_about_window_has_no_close_box_and_escape_closes_it,
        "alt_letters": alt_letters_that_are_no_shortcuts_type_nothing,
        "drop_folder": dropping_a_folder_on_a_modified_document_is_refused_before_any_prompt,
        "status_bar": the_status_panels_show_their_whole_texts,
        "find_next": find_next_gives_the_editor_the_keyboard_and_uncovers_the_match,
        "file_dialog_keys": the_file_dialog_opens_any_file_from_the_keyboard,
        "line_numbers": line_numbers_show_toggle_and_stay_off_after_a_restart,
        "go_to_line": ctrl_g_goes_to_a_line_and_column,
        "error_line": double_click_on_the_error_line_goes_to_the_error,
        "redo_optimize": ctrl_y_redoes_optimize,
        "regex_replace_all": a_regex_replace_all_rewrites_every_match,
        "check_as_you_type": check_as_you_type_marks_the_error_and_leaves_the_caret,
    })
