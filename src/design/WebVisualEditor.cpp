/*
 * Drives a design view: a QWebEngineView with the page's own scripts turned off, into which a shim
 * script is injected once each page's markup is parsed. The shim is the QWebChannel client, the
 * load's number and the editing code, and it runs in the application's isolated world. It turns on
 * design mode and reports the selection and command states through WebVisualEditorBridge, which
 * drops anything tagged with another load's number. applyPush copies each report into the mirror
 * (selection chain, title, enabled, state and values) that the rest of the program reads. Edits go
 * the other way as calls to window.__tessaline made through runInEditorWorld, each answered
 * exactly once, by the page or by a timeout. A load runs loadSource and then onLoadFinished (from
 * the engine, the timeout or stop); the items the page reported at load are fetched at the first
 * change, parsed on a worker thread, and merged by requestSource with the page's current items to
 * write the source back.
 */
#include "design/WebVisualEditor.h"

#include "core/TextCodec.h"
#include "platform/AppPaths.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <chrono>

// The object the page script talks to. It lives only on the channel of the isolated world.
// Every message carries the number of the load that made its page: what a page no longer
// shown still sends (a change made just before the next page was loaded, say) is dropped,
// never taken for the page shown now.
class WebVisualEditorBridge : public QObject
{
    Q_OBJECT
public:
    // The editor is the QObject parent, so the bridge is deleted with it and m_editor stays valid
    // for as long as the channel can call in.
    explicit WebVisualEditorBridge(WebVisualEditor *editor) : QObject(editor), m_editor(editor) {}

    // json is the shim's state() object as text, and load is the tessalineLoad value baked into
    // that page's script. A JavaScript number comes over the channel as a double, hence the type.
    Q_INVOKABLE void pushSelection(const QString &json, double load)
    {
        // A report from a page that is no longer shown is dropped before it can touch the mirror.
        if (shown(load))
            m_editor->onPagePushed(json);
    }
    // The shim sends this on each input event, and after a table edit, an undo or redo of one, or
    // an absolute-position toggle. It only marks the document modified.
    Q_INVOKABLE void contentChanged(double load)
    {
        // The same load check as for selections, so an edit made in the old page never marks the
        // new one as changed.
        if (shown(load))
            m_editor->onContentChanged();
    }

private:
    // An exact comparison is enough, because the counter is converted exactly for any value below
    // 2^53. For example, a page loaded as number 4 sends 4.0. After loadSource (or stop on an
    // unbegun load) raises m_loadSeq to 5, its messages compare unequal and are ignored.
    bool shown(double load) const { return load == double(m_editor->m_loadSeq); }

    // The owning editor. The bridge reads its m_loadSeq and calls its private handlers.
    WebVisualEditor *m_editor;
};

namespace
{

// The page being edited never navigates away by itself: a click on a link or a submit button
// and a form submission are edits, not journeys.
class DesignPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // Navigation only counts in the main frame. User-driven kinds (link, form, history, reload,
    // redirect) are refused, and every other kind goes to the base class.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        // Frames inside the page keep loading their own content; only the top document is pinned.
        if (!isMainFrame)
            return true;
        // The loads the editor starts itself (setHtml and load) do not fall in the refused kinds
        // below, so they still go through.
        switch (type) {
        case NavigationTypeLinkClicked:
        case NavigationTypeFormSubmitted:
        case NavigationTypeBackForward:
        case NavigationTypeReload:
        case NavigationTypeRedirect:
            // Refusing leaves the current document in place with all its unsaved edits.
            return false;
        default:
            // The base class accepts the request.
            return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
        }
    }
};

// Runs in the isolated world after the page's markup is parsed. It keeps its own ids for
// elements (a WeakMap, so the page's markup is never touched), turns a click on an object
// into a selection of that object as a whole, and reports the selection after every change.
// It also reports the page as a flat list of items (see DesignRoundTrip) right after loading
// and when the page is read back, so that the write-back keeps every part nobody changed.
const char *const shimSource = R"JS(
(function () {
'use strict';
if (window.__tessaline) return;
// A comment of the page shows as a small marker element that stands for it; the marker is
// turned back into the comment whenever markup leaves the page.
const MARKER = 'TESSALINE-COMMENT';
// Server code shows as a marker too; it holds the code's number, never the code as text.
const SERVER = 'TESSALINE-SERVER';
const SERVER_MARK = 0xE002;
// Line-break markers of the display aids: shown after each <br>, never part of the page.
const BR_MARK = 'TESSALINE-BR';
// Holds the letters that stand for table edits in the browser's undo history (see below).
const UNDO_HOLDER = 'TESSALINE-UNDO';
// The identity each source start tag carries in the copy loaded here, and the <base> added
// to a copy loaded from elsewhere: neither belongs to the page.
const ID = 'data-tsl-id';
const BASE = 'data-tsl-base';
const VOID = new Set(['AREA', 'BASE', 'BR', 'COL', 'EMBED', 'HR', 'IMG', 'INPUT', 'LINK', 'META', 'PARAM', 'SOURCE',
                      'TRACK', 'WBR', 'BASEFONT', 'BGSOUND', 'FRAME', 'KEYGEN']);
const RAW = new Set(['SCRIPT', 'STYLE', 'XMP', 'IFRAME', 'NOEMBED', 'NOFRAMES', 'PLAINTEXT', 'NOSCRIPT']);
// Parents where an extra element would upset the layout; their comments get no marker.
const NO_MARKER_IN = new Set(['TABLE', 'THEAD', 'TBODY', 'TFOOT', 'TR', 'COLGROUP', 'SELECT', 'OPTGROUP',
                              'DATALIST', 'FRAMESET', 'HEAD', 'HTML']);
const WHOLE = new Set([MARKER, SERVER, 'IMG', 'HR', 'TABLE', 'INPUT', 'TEXTAREA', 'SELECT', 'BUTTON', 'IFRAME', 'EMBED',
                       'OBJECT', 'APPLET', 'MARQUEE']);
const COMMANDS = ['bold', 'italic', 'underline', 'strikeThrough', 'subscript', 'superscript', 'undo', 'redo',
                  'copy', 'cut', 'paste', 'delete', 'selectAll', 'indent', 'outdent', 'createLink', 'unlink',
                  'fontName', 'fontSize', 'foreColor', 'backColor', 'justifyLeft', 'justifyCenter',
                  'justifyRight', 'justifyFull', 'insertOrderedList', 'insertUnorderedList', 'insertHTML',
                  'formatBlock', 'insertLineBreak'];
const VALUES = ['foreColor', 'backColor', 'fontName', 'fontSize', 'formatBlock'];
const ids = new WeakMap();
const nodes = new Map();
let nextId = 1;
let bridge = null;
let controlNode = null;

function idOf(n) {
    let i = ids.get(n);
    if (!i) {
        i = nextId++;
        ids.set(n, i);
        nodes.set(i, new WeakRef(n));
    }
    return i;
}
function nodeOf(i) {
    const r = nodes.get(i);
    const n = r ? r.deref() : null;
    return n && n.isConnected && n.nodeType === 1 ? n : null;
}
function useRange(r) {
    const s = document.getSelection();
    s.removeAllRanges();
    s.addRange(r);
}
function selectNode(n) {
    const r = document.createRange();
    r.selectNode(n);
    useRange(r);
}
function current() {
    if (controlNode && controlNode.isConnected) return { node: controlNode, control: true };
    controlNode = null;
    const sel = document.getSelection();
    if (!sel || sel.rangeCount === 0) return { node: null, control: false };
    const r = sel.getRangeAt(0);
    if (r.startContainer === r.endContainer && r.startContainer.nodeType === 1 && r.endOffset - r.startOffset === 1) {
        const c = r.startContainer.childNodes[r.startOffset];
        if (c && c.nodeType === 1 && WHOLE.has(c.tagName)) return { node: c, control: true };
    }
    let n = r.commonAncestorContainer;
    if (n && n.nodeType !== 1) n = n.parentNode;
    return { node: n, control: false };
}
function serverNumber(data) {
    return data.charCodeAt(0) === SERVER_MARK ? parseInt(data.slice(1), 10) : -1;
}
function markComments() {
    if (!document.body) return;
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_COMMENT);
    const found = [];
    for (let n = walker.nextNode(); n; n = walker.nextNode()) found.push(n);
    for (const c of found) {
        const parent = c.parentNode;
        if (!parent || NO_MARKER_IN.has(parent.nodeName)) continue;
        const server = serverNumber(c.data);
        const m = document.createElement(server >= 0 ? SERVER : MARKER);
        m.setAttribute('contenteditable', 'false');
        if (server >= 0) {
            m.setAttribute('data-server', String(server));
            m.setAttribute('title', c.data.slice(c.data.indexOf('\uE003') + 1));
            m.setAttribute('style', 'display: inline-block; width: 11px; height: 11px; margin: 0 1px;' +
                           ' border: 1px solid #a66; background: #fde; vertical-align: middle;');
        } else {
            m.setAttribute('data-comment', c.data);
            m.setAttribute('title', c.data);
            m.setAttribute('style', 'display: inline-block; width: 11px; height: 11px; margin: 0 1px;' +
                           ' border: 1px dashed #888; background: #ffffe0; vertical-align: middle;');
        }
        parent.replaceChild(m, c);
    }
}
// For markup that leaves the page: markers become their comments again and the identities go.
function restoreComments(root) {
    for (const m of root.querySelectorAll(MARKER))
        m.replaceWith(document.createComment(m.getAttribute('data-comment') || ''));
    for (const m of root.querySelectorAll(SERVER))
        m.replaceWith(document.createComment(String.fromCharCode(SERVER_MARK) + m.getAttribute('data-server')));
    for (const m of root.querySelectorAll(BR_MARK + ',' + UNDO_HOLDER)) m.remove();
    if (root.nodeType === 1 && root.hasAttribute(ID)) root.removeAttribute(ID);
    for (const e of root.querySelectorAll('[' + ID + ']')) e.removeAttribute(ID);
}
function escapeAttr(s) {
    return s.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/\u00a0/g, '&nbsp;');
}
// The page as items: ['S', id, tag, [name, value, ...]], ['E', id, tag], ['T', text], ['R', raw text],
// ['X', markup of an element without identity], ['C', comment], ['V', server code number], ['D'].
// With `record`, each node's place in the list is kept (see changes()).
function walk(n, out, raw, record) {
    const at = out.length;
    switch (n.nodeType) {
    case 10:
        out.push(['D']);
        break;
    case 8: {
        const server = serverNumber(n.data);
        out.push(server >= 0 ? ['V', server] : ['C', n.data]);
        break;
    }
    case 3:
        out.push([raw ? 'R' : 'T', n.data]);
        break;
    case 1:
        walkElement(n, out, record);
        break;
    default:
        return;
    }
    if (record) places.set(n, [at, out.length]);
}
function walkElement(n, out, record) {
    const t = n.tagName;
    if (t === MARKER) {
        out.push(['C', n.getAttribute('data-comment') || '']);
        return;
    }
    if (t === SERVER) {
        out.push(['V', parseInt(n.getAttribute('data-server'), 10)]);
        return;
    }
    if (t === BR_MARK || t === UNDO_HOLDER || n.hasAttribute(BASE)) return;
    const name = n.localName;
    const id = parseInt(n.getAttribute(ID) || '0', 10) || 0;
    const attrs = [];
    for (const a of n.attributes)
        if (a.name !== ID) attrs.push(a.name, a.value);
    if (id > 0) {
        out.push(['S', id, name, attrs]);
    } else {
        let s = '<' + name;
        for (let i = 0; i < attrs.length; i += 2) s += ' ' + attrs[i] + '="' + escapeAttr(attrs[i + 1]) + '"';
        out.push(['X', s + '>']);
    }
    if (VOID.has(t)) return;
    const r = RAW.has(t);
    for (let c = (t === 'TEMPLATE' ? n.content : n).firstChild; c; c = c.nextSibling) walk(c, out, r, record);
    out.push(id > 0 ? ['E', id, name] : ['X', '</' + name + '>']);
}
function items(record) {
    const out = [];
    for (let c = document.firstChild; c; c = c.nextSibling) walk(c, out, false, record);
    return JSON.stringify(out);
}
// Where each node of the page stood in the items reported after loading, and the nodes
// changed since: a read-back walks only the changed parts, [from, to, items now] each, or
// answers null when the changes cannot be placed (then the whole page is reported).
const places = new WeakMap();
const changed = new Set();
const observer = new MutationObserver(function (records) {
    for (const r of records) if (!ofUndoHolder(r)) changed.add(r.target);
});
function changes() {
    for (const r of observer.takeRecords()) if (!ofUndoHolder(r)) changed.add(r.target);
    const roots = new Set();
    for (let n of changed) {
        // A node taken out of the page shows as a change of the parent it left.
        if (!n.isConnected) continue;
        while (n && !places.has(n)) n = n.parentNode;
        if (!n) return null;
        roots.add(n);
    }
    const parts = [];
    for (const n of roots) {
        let inner = false;
        for (let p = n.parentNode; p && !inner; p = p.parentNode) inner = roots.has(p);
        if (inner) continue;
        const out = [];
        const p = n.parentNode;
        walk(n, out, !!(p && p.nodeType === 1 && RAW.has(p.tagName)), false);
        const place = places.get(n);
        parts.push([place[0], place[1], out]);
    }
    parts.sort(function (a, b) { return a[0] - b[0]; });
    for (let i = 1; i < parts.length; ++i)
        if (parts[i][0] < parts[i - 1][1]) return null;
    return JSON.stringify(parts);
}
function markupInside(el) {
    const copy = el.cloneNode(true);
    restoreComments(copy);
    return copy.innerHTML;
}
function describe(el, detail) {
    if (el.tagName === MARKER) {
        const text = el.getAttribute('data-comment') || '';
        return { id: idOf(el), tag: 'comment', attrs: [], type: '', html: text, text: text };
    }
    if (el.tagName === SERVER)
        return { id: idOf(el), tag: 'server', attrs: [], type: '', html: '', text: el.getAttribute('title') || '' };
    const attrs = [];
    for (const a of el.attributes)
        if (a.name !== ID) attrs.push([a.name, a.value]);
    const d = { id: idOf(el), tag: el.tagName.toLowerCase(), attrs: attrs, type: '' };
    if (el.tagName === 'INPUT') d.type = el.type;
    if (detail) {
        d.html = markupInside(el);
        d.text = el.tagName === 'TEXTAREA' ? el.textContent : el.innerText;
    }
    return d;
}
function state() {
    const cur = current();
    const s = { control: cur.control, chain: [], html: '', text: '', title: document.title, enabled: {}, state: {},
                values: {} };
    if (cur.node && cur.node.isConnected) {
        let first = true;
        for (let n = cur.node; n && n.nodeType === 1; n = n.parentNode) {
            s.chain.push(describe(n, first && (cur.control || n.tagName === 'TEXTAREA')));
            first = false;
        }
    }
    const sel = document.getSelection();
    if (cur.control && cur.node) {
        const copy = document.createElement('div');
        copy.appendChild(cur.node.cloneNode(true));
        restoreComments(copy);
        s.html = copy.innerHTML;
    } else if (sel && sel.rangeCount && !sel.isCollapsed) {
        const d = document.createElement('div');
        d.appendChild(sel.getRangeAt(0).cloneContents());
        restoreComments(d);
        s.html = d.innerHTML;
        s.text = sel.toString();
    }
    for (const c of COMMANDS) {
        try {
            s.enabled[c] = document.queryCommandEnabled(c);
            s.state[c] = document.queryCommandState(c);
        } catch (e) {
        }
    }
    // The program copies and cuts with the browser's own actions, which the clipboard rights of
    // a script (what the engine answers for "copy" and "cut" here, until the user clicks the
    // page) do not limit: what counts is a selection to take and, to cut, one that may go.
    const ranged = !!(sel && sel.rangeCount && !sel.isCollapsed);
    s.enabled.copy = ranged;
    s.enabled.cut = ranged && s.enabled['delete'] === true;
    const t = tableStates();
    for (const k in t) s.enabled[k] = t[k];
    s.enabled.moveText = s.html !== '' && !cur.control;
    for (const c of VALUES) {
        try {
            s.values[c] = String(document.queryCommandValue(c));
        } catch (e) {
        }
    }
    return s;
}
function push() {
    if (bridge) bridge.pushSelection(JSON.stringify(state()), tessalineLoad);
}
// ---- Tables: a grid of slots, so that a spanning cell counts for every slot it covers.
function cellAt(n) {
    for (; n; n = n.parentNode)
        if (n.nodeType === 1 && (n.tagName === 'TD' || n.tagName === 'TH')) return n;
    return null;
}
function tableGrid(table) {
    const rows = Array.from(table.rows);
    const slots = rows.map(function () { return []; });
    const at = new Map();
    let width = 0;
    rows.forEach(function (tr, r) {
        let c = 0;
        for (const cell of tr.cells) {
            while (slots[r][c]) ++c;
            const rs = cell.rowSpan === 0 ? rows.length - r : Math.max(1, Math.min(cell.rowSpan, rows.length - r));
            const cs = Math.max(1, cell.colSpan);
            at.set(cell, { r: r, c: c, rs: rs, cs: cs });
            for (let i = 0; i < rs; ++i)
                for (let j = 0; j < cs; ++j) slots[r + i][c + j] = cell;
            c += cs;
            width = Math.max(width, c);
        }
    });
    return { table: table, rows: rows, slots: slots, at: at, width: width };
}
// The cells the selection touches (the caret's cell when it touches none), their grid and
// the rectangle they span; null outside a table or while an object is selected whole.
function tableSelection() {
    const cur = current();
    if (cur.control) return null;
    const sel = document.getSelection();
    if (!sel || !sel.rangeCount) return null;
    const range = sel.getRangeAt(0);
    const start = cellAt(range.startContainer);
    if (!start) return null;
    const table = start.closest('table');
    if (!table) return null;
    const g = tableGrid(table);
    if (!g.at.has(start)) return null;
    let cells = [];
    if (!range.collapsed)
        for (const cell of g.at.keys()) if (range.intersectsNode(cell)) cells.push(cell);
    if (!cells.length) cells = [start];
    let r0 = Infinity, r1 = -1, c0 = Infinity, c1 = -1;
    for (const cell of cells) {
        const p = g.at.get(cell);
        r0 = Math.min(r0, p.r); r1 = Math.max(r1, p.r + p.rs - 1);
        c0 = Math.min(c0, p.c); c1 = Math.max(c1, p.c + p.cs - 1);
    }
    let filled = true;
    const chosen = new Set(cells);
    for (let r = r0; r <= r1 && filled; ++r)
        for (let c = c0; c <= c1 && filled; ++c) filled = chosen.has(g.slots[r][c]);
    return { g: g, cells: cells, start: start, r0: r0, r1: r1, c0: c0, c1: c1, rectangle: filled };
}
function tableStates() {
    const t = tableSelection();
    const p = t ? t.g.at.get(t.start) : null;
    return {
        insertColumn: !!t, insertRow: !!t, deleteColumns: !!t, deleteRows: !!t,
        mergeCells: !!t && t.cells.length > 1 && t.rectangle,
        splitCell: !!t && t.cells.length === 1 && (p.rs > 1 || p.cs > 1)
    };
}
function setSpan(cell, name, n) {
    if (n > 1) cell.setAttribute(name, String(n));
    else cell.removeAttribute(name);
}
// The first cell of a row that stands at or right of a grid column (insert before it).
function cellFrom(g, tr, column) {
    for (const own of tr.cells) if (g.at.get(own).c >= column) return own;
    return null;
}
const tableEdits = {
    insertRow(t) {
        const g = t.g, r = g.at.get(t.start).r, tr = document.createElement('tr'), grown = new Set();
        for (let c = 0; c < g.width;) {
            const cell = g.slots[r][c];
            const p = cell ? g.at.get(cell) : null;
            if (p && p.r < r) {
                if (!grown.has(cell)) setSpan(cell, 'rowspan', p.rs + 1);
                grown.add(cell);
                c += p.cs;
            } else {
                tr.appendChild(document.createElement('td'));
                ++c;
            }
        }
        g.rows[r].parentNode.insertBefore(tr, g.rows[r]);
    },
    insertColumn(t) {
        const g = t.g, c = g.at.get(t.start).c, grown = new Set();
        g.rows.forEach(function (tr, r) {
            const cell = g.slots[r][c];
            const p = cell ? g.at.get(cell) : null;
            if (p && p.c < c) {
                if (!grown.has(cell)) setSpan(cell, 'colspan', p.cs + 1);
                grown.add(cell);
                return;
            }
            tr.insertBefore(document.createElement('td'), cellFrom(g, tr, c));
        });
    },
    deleteColumns(t) {
        const g = t.g;
        for (const [cell, p] of g.at) {
            const overlap = Math.min(p.c + p.cs - 1, t.c1) - Math.max(p.c, t.c0) + 1;
            if (overlap <= 0) continue;
            if (overlap >= p.cs) cell.remove();
            else setSpan(cell, 'colspan', p.cs - overlap);
        }
        if (!g.table.querySelector('td, th')) g.table.remove();
    },
    deleteRows(t) {
        const g = t.g;
        for (const [cell, p] of g.at) {
            const overlap = Math.min(p.r + p.rs - 1, t.r1) - Math.max(p.r, t.r0) + 1;
            if (overlap <= 0 || overlap >= p.rs) continue;
            setSpan(cell, 'rowspan', p.rs - overlap);
            // A cell that starts in a deleted row and reaches below moves down to the next row.
            if (p.r >= t.r0) {
                const below = g.rows[t.r1 + 1];
                let before = null;
                for (const own of below.cells)
                    if (g.at.get(own).c > p.c) { before = own; break; }
                below.insertBefore(cell, before);
            }
        }
        for (let r = t.r0; r <= t.r1; ++r) g.rows[r].remove();
        if (!g.table.rows.length) g.table.remove();
    },
    mergeCells(t) {
        const first = t.g.slots[t.r0][t.c0];
        for (const cell of t.cells) {
            if (cell === first) continue;
            while (cell.firstChild) first.appendChild(cell.firstChild);
            cell.remove();
        }
        setSpan(first, 'colspan', t.c1 - t.c0 + 1);
        setSpan(first, 'rowspan', t.r1 - t.r0 + 1);
    },
    splitCell(t) {
        const g = t.g, cell = t.start, p = g.at.get(cell);
        setSpan(cell, 'colspan', 1);
        setSpan(cell, 'rowspan', 1);
        let after = cell;
        for (let j = 1; j < p.cs; ++j) {
            const td = document.createElement('td');
            after.after(td);
            after = td;
        }
        for (let i = 1; i < p.rs; ++i) {
            const tr = g.rows[p.r + i];
            const before = cellFrom(g, tr, p.c + 1);
            for (let j = 0; j < p.cs; ++j) tr.insertBefore(document.createElement('td'), before);
        }
    }
};
// ---- Table edits as steps of the page's undo history. The browser records only its own
// editing commands, and a table edit is made on the tree directly. So each edit also types one
// letter into a holder outside the body (hidden but for that moment): the browser's undo and
// redo of that letter, from the Edit menu or the keyboard alike, take the edit back or make it
// again, in its place among the other steps. The edit itself is replayed from the changes
// recorded while it was made.
let undoHolder = null;
let holderLength = 0;
const doneSteps = [];
const undoneSteps = [];
function ofUndoHolder(record) {
    if (!undoHolder) return false;
    if (undoHolder.contains(record.target)) return true;
    if (record.type !== 'childList') return false;
    for (const n of record.addedNodes) if (n !== undoHolder) return false;
    for (const n of record.removedNodes) if (n !== undoHolder) return false;
    return true;
}
const holderObserver = new MutationObserver(function () {
    if (!undoHolder) return;
    const length = undoHolder.textContent.length;
    let edited = false;
    for (; holderLength > length && doneSteps.length; --holderLength) {
        const step = doneSteps.pop();
        replaySteps(step, false);
        undoneSteps.push(step);
        restoreSelectionMark(step.before);
        edited = true;
    }
    for (; holderLength < length && undoneSteps.length; ++holderLength) {
        const step = undoneSteps.pop();
        replaySteps(step, true);
        doneSteps.push(step);
        restoreSelectionMark(step.after);
        edited = true;
    }
    holderLength = length;
    if (edited) contentEdited();
});
function selectionMark() {
    const s = document.getSelection();
    if (!s || !s.rangeCount) return null;
    const r = s.getRangeAt(0);
    return [r.startContainer, r.startOffset, r.endContainer, r.endOffset];
}
function restoreSelectionMark(m) {
    if (!m || !m[0].isConnected || !m[2].isConnected) return;
    try {
        const r = document.createRange();
        r.setStart(m[0], m[1]);
        r.setEnd(m[2], m[3]);
        useRange(r);
    } catch (e) {
    }
}
// Takes a recorded edit back (the records in reverse) or makes it again (in order).
function replaySteps(step, forward) {
    const records = step.records;
    for (let k = 0; k < records.length; ++k) {
        const i = forward ? k : records.length - 1 - k;
        const r = records[i];
        if (r.type === 'attributes') {
            if (!forward) step.values[i] = r.target.getAttribute(r.attributeName);
            const value = forward ? step.values[i] : r.oldValue;
            if (value === null) r.target.removeAttribute(r.attributeName);
            else r.target.setAttribute(r.attributeName, value);
        } else if (r.type === 'characterData') {
            if (!forward) step.values[i] = r.target.data;
            r.target.data = forward ? step.values[i] : r.oldValue;
        } else {
            const out = forward ? r.removedNodes : r.addedNodes;
            const back = forward ? r.addedNodes : r.removedNodes;
            for (const n of out) if (n.parentNode === r.target) r.target.removeChild(n);
            for (const n of back) r.target.insertBefore(n, r.nextSibling);
        }
    }
}
// Makes a change of the tree one step of the browser's undo history.
function recordedEdit(root, change) {
    const before = selectionMark();
    const recorder = new MutationObserver(function () {});
    recorder.observe(root, { subtree: true, childList: true, attributes: true, attributeOldValue: true,
                             characterData: true, characterDataOldValue: true });
    change();
    const records = recorder.takeRecords();
    recorder.disconnect();
    if (!records.length) return;
    const step = { records: records, values: new Array(records.length).fill(null), before: before,
                   after: selectionMark() };
    if (!undoHolder || !undoHolder.isConnected) {
        undoHolder = document.createElement(UNDO_HOLDER);
        undoHolder.setAttribute('style', 'display: none');
        // A caret needs text to stand in.
        undoHolder.textContent = '-';
        document.documentElement.appendChild(undoHolder);
        holderObserver.observe(undoHolder, { subtree: true, childList: true, characterData: true });
        holderLength = undoHolder.textContent.length;
    }
    doneSteps.push(step);
    undoneSteps.length = 0;
    // Shown off-screen while the letter goes in: the browser types only where a caret can show.
    undoHolder.setAttribute('style', 'display: block; position: fixed; left: -10000px; top: 0; white-space: pre');
    const r = document.createRange();
    r.selectNodeContents(undoHolder);
    r.collapse(false);
    useRange(r);
    document.execCommand('insertText', false, 'x');
    undoHolder.setAttribute('style', 'display: none');
    holderObserver.takeRecords();
    // Without its letter the edit is no step of the history, and no undo may take it back.
    if (undoHolder.textContent.length !== holderLength + 1) doneSteps.pop();
    holderLength = undoHolder.textContent.length;
    restoreSelectionMark(step.after);
}
// Elements made absolute here, with their style attribute before and after.
const madeAbsolute = new WeakMap();
function contentEdited() {
    if (bridge) bridge.contentChanged(tessalineLoad);
    push();
}
// ---- Display aids: style sheets adopted by the document (they never serialise) and markers
// after line breaks (left out of every read of the page).
const aidSheets = {
    borders: 'table:not([border]), table[border="0"], table:not([border]) > * > tr > td,' +
             ' table:not([border]) > * > tr > th, table[border="0"] > * > tr > td,' +
             ' table[border="0"] > * > tr > th { outline: 1px dotted #999; outline-offset: -1px; }',
    details: 'div, span, form, p, blockquote, li { outline: 1px dashed #b8b8e8; }' +
             ' a[name]:not([href])::before { content: "\u2693"; color: #66a; }'
};
const adopted = {};
const markerSheet = new CSSStyleSheet();
markerSheet.replaceSync(BR_MARK.toLowerCase() + '::before { content: "\u21b5"; color: #88c; }');
function adoptSheets() {
    const sheets = [markerSheet];
    for (const k in adopted) if (adopted[k]) sheets.push(adopted[k]);
    document.adoptedStyleSheets = sheets;
}
function lineBreakMarkers(on) {
    for (const m of document.querySelectorAll(BR_MARK)) m.remove();
    if (!on || !document.body) return;
    for (const br of document.body.querySelectorAll('br')) {
        const m = document.createElement(BR_MARK);
        m.setAttribute('contenteditable', 'false');
        br.after(m);
    }
}
const ops = {
    setAttribute(el, name, value) { el.setAttribute(name, value); },
    removeAttribute(el, name) { el.removeAttribute(name); },
    setStyle(el, name, value) { el.style.setProperty(name, value); },
    removeStyle(el, name) { el.style.removeProperty(name); },
    setText(el, text) { el.textContent = text; },
    replace(el, tag, attrs) {
        const n = document.createElement(tag);
        for (const [k, v] of attrs) n.setAttribute(k, v);
        el.parentNode.replaceChild(n, el);
        controlNode = n;
        selectNode(n);
    }
};
function enclosingLink(href) {
    const sel = document.getSelection();
    if (!sel || !sel.rangeCount) return null;
    for (let n = sel.anchorNode; n; n = n.parentNode)
        if (n.nodeType === 1 && n.tagName === 'A') return n;
    const r = sel.getRangeAt(0);
    let root = r.commonAncestorContainer;
    if (root.nodeType !== 1) root = root.parentNode;
    for (const a of root.querySelectorAll('a')) if (r.intersectsNode(a) && a.getAttribute('href') === href) return a;
    return null;
}
window.__tessaline = {
    write(id, op, args) {
        const el = nodeOf(id);
        if (!el) return null;
        ops[op](el, ...args);
        return JSON.stringify(state());
    },
    state() { return JSON.stringify(state()); },
    // A page loaded without a selection gets the caret at its start, as when it takes the
    // focus: what goes in at the caret (Paste, the insert commands) then has its place before
    // the user clicks into the page, and even when the focus went elsewhere meanwhile. The
    // caret stands in the first text, where a click there would put it.
    settle() {
        const sel = document.getSelection();
        if (sel && sel.rangeCount === 0 && document.body) {
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
                acceptNode(t) {
                    const p = t.parentElement;
                    return /\S/.test(t.data) && p && p.isContentEditable && !RAW.has(p.tagName)
                        ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
                }
            });
            const first = walker.nextNode();
            const r = document.createRange();
            if (first)
                r.setStart(first, first.data.search(/\S/));
            else
                r.setStart(document.body, 0);
            r.collapse(true);
            useRange(r);
        }
        return JSON.stringify(state());
    },
    // The items as loaded (once: the copy is dropped when taken) and as they are now: all of
    // them, or only the changed parts when the loaded ones were taken already.
    report(withLoaded) {
        if (!withLoaded) {
            const parts = changes();
            return parts === null ? ['all', items(false)] : ['parts', parts];
        }
        const result = ['all', items(false), loadedItems];
        loadedItems = null;
        return result;
    },
    loaded() {
        const result = loadedItems;
        loadedItems = null;
        return result;
    },
    exec(command, value) {
        const ok = document.execCommand(command, false, value);
        push();
        return ok;
    },
    makeLink(href, target) {
        document.execCommand('createLink', false, href);
        if (target) {
            const a = enclosingLink(href);
            if (a) a.setAttribute('target', target);
        }
        push();
    },
    setBody(name, value) { if (document.body) document.body.setAttribute(name, value); },
    setTitle(title) { document.title = title; push(); },
    editTable(name) {
        const t = tableSelection();
        if (!t) return false;
        const states = tableStates();
        if (!states[name]) return false;
        const table = t.g.table;
        recordedEdit(table.parentNode, function () { tableEdits[name](t); });
        contentEdited();
        return true;
    },
    // Absolutely positioned where the element stands now, or no longer positioned.
    toggleAbsolute() {
        const el = current().node;
        if (!el || el === document.body || el === document.documentElement) return false;
        if (el.style.position.toLowerCase() === 'absolute') {
            // Untouched since it was made absolute here: its style goes back as it was written.
            const made = madeAbsolute.get(el);
            madeAbsolute.delete(el);
            if (made && made.now === el.getAttribute('style')) {
                if (made.was === null) el.removeAttribute('style');
                else el.setAttribute('style', made.was);
            } else {
                for (const k of ['position', 'left', 'top']) el.style.removeProperty(k);
                if (!el.getAttribute('style')) el.removeAttribute('style');
            }
        } else {
            const was = el.getAttribute('style');
            let box = el.parentElement;
            while (box && box !== document.body && getComputedStyle(box).position === 'static')
                box = box.parentElement;
            const r = el.getBoundingClientRect();
            const style = getComputedStyle(el);
            let left = r.left + window.scrollX, top = r.top + window.scrollY;
            if (box && box !== document.body) {
                const b = box.getBoundingClientRect();
                left = r.left - b.left - box.clientLeft + box.scrollLeft;
                top = r.top - b.top - box.clientTop + box.scrollTop;
            }
            left -= parseFloat(style.marginLeft) || 0;
            top -= parseFloat(style.marginTop) || 0;
            el.style.setProperty('position', 'absolute');
            el.style.setProperty('left', Math.round(left) + 'px');
            el.style.setProperty('top', Math.round(top) + 'px');
            madeAbsolute.set(el, { was: was, now: el.getAttribute('style') });
        }
        contentEdited();
        return true;
    },
    setAid(name, on) {
        if (name === 'lineBreaks') {
            lineBreakMarkers(on);
            return true;
        }
        if (on && !adopted[name]) {
            adopted[name] = new CSSStyleSheet();
            adopted[name].replaceSync(aidSheets[name]);
        } else if (!on) {
            adopted[name] = null;
        }
        adoptSheets();
        return true;
    },
    endObjectSelection() {
        if (!controlNode) return;
        const n = controlNode;
        controlNode = null;
        const r = document.createRange();
        r.setStartAfter(n);
        r.collapse(true);
        useRange(r);
        push();
    },
    caretAt(x, y) {
        const r = document.caretRangeFromPoint(x, y);
        if (!r) return;
        controlNode = null;
        const s = document.getSelection();
        s.removeAllRanges();
        s.addRange(r);
    }
};
markComments();
let loadedItems = items(true);
document.designMode = 'on';
observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
document.addEventListener('mousedown', function (e) {
    const t = e.target;
    if (t && t.nodeType === 1 && WHOLE.has(t.tagName)) {
        e.preventDefault();
        controlNode = t;
        selectNode(t);
        push();
    } else {
        controlNode = null;
    }
}, true);
document.addEventListener('click', function (e) {
    const t = e.target;
    if (t && t.nodeType === 1 && (WHOLE.has(t.tagName) || t.closest('a, button, label'))) e.preventDefault();
}, true);
document.addEventListener('submit', function (e) { e.preventDefault(); }, true);
document.addEventListener('keydown', function () { controlNode = null; }, true);
document.addEventListener('selectionchange', push);
document.addEventListener('input', function (e) {
    // A new edit ends the browser's redo history, and with it that of the table edits.
    if (!String(e.inputType).startsWith('history')) undoneSteps.length = 0;
    if (bridge) bridge.contentChanged(tessalineLoad);
    push();
}, true);
new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.tessalineBridge;
    push();
});
})();
)JS";

// Returns the whole file decoded as UTF-8, or an empty string when it cannot be opened. Here it
// reads the QWebChannel client script from Qt's resources.
QString readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Turns values into a comma-separated list of script literals to splice between a call's
// parentheses. For example, QJsonArray{"color", "red"} becomes ["color","red"] and then
// "color","red". JSON's escaping keeps quotes, backslashes and line breaks in the values inside
// their literals.
QString jsArguments(const QJsonArray &arguments)
{
    // Compact output carries no newlines or indentation, so the spliced text is one plain
    // expression list.
    const QString json = QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    // Inside "[...]" a JSON array is a valid script literal; strip the brackets to splice it.
    return json.mid(1, json.size() - 2);
}

} // namespace

// The view has no QObject parent; the destructor deletes it. The channel and bridge are children
// of the editor.
WebVisualEditor::WebVisualEditor(QObject *parent) : VisualEditor(parent)
{
    m_view = new QWebEngineView();
    // The DesignPage takes the place of the default page so that its navigation filter applies.
    // The view is its parent.
    m_view->setPage(new DesignPage(m_view));
    m_channel = new QWebChannel(this);
    m_bridge = new WebVisualEditorBridge(this);
    // The name must match channel.objects.tessalineBridge in the shim, or the shim never gets a
    // bridge and sends nothing.
    m_channel->registerObject(QStringLiteral("tessalineBridge"), m_bridge);
    // Every later call on the page goes through this same QWebEnginePage.
    QWebEnginePage *page = m_view->page();
    // The page's own scripts never run here: their effects would be saved with the page, and
    // their dialogs would pop up over the editor. The shim runs in its own world regardless.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    // Plugins could run content outside the editor's control, so they stay off along with scripts.
    page->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // With scripts disabled this is a second barrier: no window can be opened from the page.
    page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // The channel lives in the application world, the shim's world. The page's main world cannot
    // see tessalineBridge.
    page->setWebChannel(m_channel, QWebEngineScript::ApplicationWorld);

    // The client script is read once and prefixed to each load's injected script. It must be read
    // before numberNextPage below builds the first one. The newline keeps the next statement on a
    // line of its own.
    m_channelScript = readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QLatin1Char('\n');
    // Installs the script for the first page, carrying the initial m_loadSeq.
    numberNextPage();

    // A single-shot guard for each load, started in loadSource with LoadTimeoutMs. A page that
    // never finishes is stopped and reported as failed.
    m_loadTimer = new QTimer(this);
    m_loadTimer->setSingleShot(true);
    connect(m_loadTimer, &QTimer::timeout, this, [this]() {
        // The load has already ended (finished, failed or stopped), so the timer fires into
        // nothing.
        if (!m_loading)
            return;
        if (m_view)
            m_view->stop();
        // Ends the load directly. A loadFinished the engine may still send for the stopped load
        // then finds m_loading false and is ignored.
        onLoadFinished(false);
    });
    // Records that the engine has actually begun. stop() needs this to tell a running load from
    // one only asked for.
    connect(page, &QWebEnginePage::loadStarted, this, [this]() { m_engineLoading = true; });
    // The flag is cleared before onLoadFinished runs, so a stop() reached from its signals sees
    // the engine idle.
    connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_engineLoading = false;
        onLoadFinished(ok);
    });
}

// Owns the view and the temporary load file.
WebVisualEditor::~WebVisualEditor()
{
    // The view can already be gone, taken down with its window, in which case only the file is
    // left to remove.
    if (m_view) {
        // The page must not call back into a half-destroyed editor.
        disconnect(m_view->page(), nullptr, this, nullptr);
        // Without the disconnect above, a loadFinished the page sends while being destroyed could
        // reach onLoadFinished on a partly destroyed editor.
        delete m_view;
    }
    // Any copy of a large page still in the temporary folder is deleted with the editor.
    removeLoadFile();
}

// Starts showing html as the new page. It resets the mirror and the modified flag, retires the
// previous load's number and item parse, and loads either inline or from a temporary file. The end
// always arrives as loadFinished, queued when nothing was loaded.
void WebVisualEditor::loadSource(const QString &html, const QString &baseFolder)
{
    forgetPageDocument();
    // Without a view nothing can load. The signal is queued so a caller that connects right after
    // this call still hears it.
    if (!m_view) {
        // The view went with its window; a waiting caller still hears the load end.
        QMetaObject::invokeMethod(
            this, [this]() { emit loadFinished(false); }, Qt::QueuedConnection);
        return;
    }
    // Kept verbatim: requestSource hands this text back unchanged while nothing is modified.
    m_source = html;
    m_baseFolder = baseFolder;
    m_title.clear();
    m_enabled.clear();
    m_state.clear();
    m_values.clear();
    // Emits selectionChanged only if something was selected, so an empty editor stays quiet.
    clearSelection();
    // Setting false never fetches items; only the first change to true does.
    setModified(false);
    // The previous page's file, if any, is deleted before a new one may be written.
    removeLoadFile();
    // Finished parses from earlier loads are dropped here. A std::async future blocks in its
    // destructor until its task ends, so unfinished ones are kept in m_retiredParses rather than
    // destroyed, and this call never waits.
    std::erase_if(m_retiredParses, [](const auto &parse) {
        return parse.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // The current load's parse, finished or not, joins the retired ones; its result belongs to the
    // old page.
    if (m_loadedParse.valid())
        m_retiredParses.push_back(std::move(m_loadedParse));
    // A default future is invalid, which tells loadedItemsReady that there is no parse to collect.
    m_loadedParse = {};
    // The loaded-items state starts over for the new page: nothing fetched, taken or parsed yet.
    m_loadedItems.clear();
    m_loadedTaken = false;
    m_loadedFetched = false;
    m_loadedOk = false;
    // From here on, anything the old page sends fails the bridge's load check and any answer
    // tagged with the old number is ignored.
    ++m_loadSeq;
    // Must follow the increment: for example m_loadSeq goes from 4 to 5, and the new page's script
    // then declares tessalineLoad = 5.
    numberNextPage();

    QUrl base;
    if (!baseFolder.isEmpty()) {
        const QFileInfo fi(baseFolder);
        if (fi.isDir())
            base = QUrl::fromLocalFile(QDir(fi.absoluteFilePath()).absolutePath() + QLatin1Char('/'));
        else
            base = QUrl::fromLocalFile(fi.absoluteFilePath());
    }

    // Set before anything can finish, so onLoadFinished and the timer accept the end of this load.
    m_loading = true;
    m_loadTimer->start(LoadTimeoutMs);
    // The round-trip page keeps the source and builds designHtml, the copy the view shows and the
    // one writeBack later maps back onto html.
    m_page = std::make_unique<DesignRoundTrip::Page>(html);
    // The limit is measured in UTF-8 bytes, the form the markup has when loaded. A page within it
    // loads straight from memory and no file is written.
    if (m_page->designHtml().toUtf8().size() <= InlineLoadLimit) {
        m_view->setHtml(m_page->designHtml(), base);
        return;
    }
    // Too large for setHtml: the copy loads from the private temporary folder, and a <base>
    // in it keeps relative addresses pointing at the page's own folder. Nothing is written
    // beside the page.
    m_page = std::make_unique<DesignRoundTrip::Page>(html, base.isValid() ? base.toString() : QString());
    // Shared by every editor. The editor's address in hex and the counter make each name distinct,
    // for example ~dhtml-7f3a10-3.htm for this editor's third large load.
    static int loadCounter = 0;
    // An empty temporary folder leaves the file name empty, which ends the load as failed below.
    const QString folder = AppPaths::tempFolder();
    const QString file =
        folder.isEmpty()
            ? QString()
            : QDir(folder).filePath(QStringLiteral("~dhtml-%1-%2.htm").arg(quintptr(this), 0, 16).arg(++loadCounter));
    // The byte-order mark makes the page read as UTF-8 whatever charset its markup declares.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + m_page->designHtml().toUtf8();
    QString error;
    // On failure the load is ended here: the timer is stopped, m_loading is cleared and the queued
    // loadFinished(false) reports it. The load number has already been raised, so nothing of the
    // previous page is accepted.
    if (file.isEmpty() || !TextCodec::saveFileAtomic(file, bytes, &error)) {
        m_loadTimer->stop();
        m_loading = false;
        QMetaObject::invokeMethod(
            this, [this]() { emit loadFinished(false); }, Qt::QueuedConnection);
        return;
    }
    // Remembered so that onLoadFinished, the next load or the destructor deletes the file.
    m_loadFile = file;
    // Loading from a file URL gives the copy a real location; relative addresses still resolve
    // through its <base>.
    m_view->load(QUrl::fromLocalFile(file));
}

// Replaces the injected script with one that declares the current m_loadSeq as tessalineLoad ahead
// of the shim. Pages loaded later get the new script; the page shown now keeps the one it ran.
void WebVisualEditor::numberNextPage()
{
    // The script that page gets knows the load's number (its world is closed to the page).
    QWebEngineScriptCollection &scripts = m_view->page()->scripts();
    // The fixed name lets each call find and replace its predecessor.
    const QString name = QStringLiteral("tessaline-design");
    // The old copies are removed first, so exactly one shim runs per page, with the latest number.
    for (const QWebEngineScript &old : scripts.find(name))
        scripts.remove(old);
    QWebEngineScript script;
    script.setName(name);
    // The isolated application world: the page cannot read or change tessalineLoad or the shim's
    // state, and its markup never sees the shim's objects.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    // DocumentReady runs the script after the markup is parsed, when the shim can walk the whole
    // tree and number the nodes for round-tripping.
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    // Only the top document is edited. Frames inside it get no shim and no design mode.
    script.setRunsOnSubFrames(false);
    script.setSourceCode(m_channelScript + QStringLiteral("var tessalineLoad = %1;\n").arg(m_loadSeq) +
                         QString::fromUtf8(shimSource));
    // Takes effect from the next load that starts.
    scripts.insert(script);
}

// Can be called repeatedly: with no file recorded it only clears the empty path.
void WebVisualEditor::removeLoadFile()
{
    if (!m_loadFile.isEmpty())
        QFile::remove(m_loadFile);
    m_loadFile.clear();
}

// A minimal page with an empty base. It is small enough to load inline, so no file is written.
void WebVisualEditor::newDocument()
{
    loadSource(QStringLiteral("<html><head></head><body></body></html>"), QString());
}

// Ends the running load early. Calls while no load runs, or after the view has gone, do nothing.
void WebVisualEditor::stop()
{
    if (!m_loading || !m_view)
        return;
    // The engine answers a stop only for a load it has begun; a load it was asked for and has
    // not begun yet is dropped without a word. Such a load ends here, as failed, and its
    // number is retired, so that nothing its page might still send is taken for a page shown.
    const bool begun = m_engineLoading;
    m_view->stop();
    // Checked again: if the engine's stop has already ended the load through onLoadFinished,
    // nothing more is done. Otherwise a load the engine never began is ended here.
    if (m_loading && !begun) {
        // The unbegun page's number is retired. Its script still declares the old value, so if it
        // loads anyway its messages are dropped.
        ++m_loadSeq;
        onLoadFinished(false);
    }
}

// The single end of a load, reached from the engine's loadFinished, the timeout or stop. Only the
// first of these counts, through the m_loading check.
void WebVisualEditor::onLoadFinished(bool ok)
{
    // A late signal for a load that has already ended is ignored, so loadFinished is emitted once
    // per load.
    if (!m_loading)
        return;
    // The timer must not fire for a load that is over.
    m_loadTimer->stop();
    m_loading = false;
    // Everything the page needed from the file has been read by now.
    removeLoadFile();
    // The display aids stay on from page to page.
    if (ok)
        for (int aid = 0; aid < 3; ++aid)
            if (m_aids[aid])
                setDisplayAid(DisplayAid(aid), true);
    // A failed load leaves no shim worth asking, so settle is only requested on success.
    if (ok && m_view) {
        // The page's state with its caret, whatever it reported while it was loading; a report
        // that came in meanwhile is newer. Nobody waits for this (the editor is not busy).
        const quint64 seq = m_loadSeq;
        // Snapshot of the push count. For example, if it is 7 now and a selectionchange report
        // raises it to 8 before the answer arrives, the settle answer is older and is discarded.
        const quint64 pushes = m_pushes;
        // The answer may arrive after the editor is destroyed; the guarded pointer then reads as
        // null.
        QPointer<WebVisualEditor> self(this);
        // settle places a caret at the first non-blank editable text (or the body's start) when
        // the page has no selection, and returns the full state.
        m_view->page()->runJavaScript(QStringLiteral("window.__tessaline ? window.__tessaline.settle() : null"),
                                      QWebEngineScript::ApplicationWorld, [self, seq, pushes](const QVariant &value) {
                                          // Any mismatch drops the answer: the editor is gone,
                                          // another load has started or is running, a newer push
                                          // arrived, or the page answered null.
                                          if (!self || seq != self->m_loadSeq || self->m_loading ||
                                              pushes != self->m_pushes || value.typeId() != QMetaType::QString)
                                              return;
                                          const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
                                          if (doc.isObject())
                                              self->applyPush(doc.object());
                                      });
    }
    // Emitted before the settle answer arrives. Listeners get the end of the load and the mirror
    // updates later through applyPush.
    emit loadFinished(ok);
}

// Collects the background parse when there is one and tells whether the load's items are usable:
// true only when they were taken from the page and parsed without error.
bool WebVisualEditor::loadedItemsReady()
{
    if (m_loadedParse.valid()) {
        // get() waits for the worker thread if it is still parsing. It also leaves the future
        // invalid, so later calls keep the stored result and do not collect it again.
        auto result = m_loadedParse.get();
        m_loadedOk = result.first;
        m_loadedItems = std::move(result.second);
    }
    return m_loadedTaken && m_loadedOk;
}

// Asks the page, once per load, for the items it recorded at load. The page hands them over only
// once, so whichever of this and requestSource gets them first sets m_loadedTaken.
void WebVisualEditor::fetchLoadedItems()
{
    // Asked at the first change, so a page only looked at costs nothing. Not a request anyone
    // waits for (the editor is not busy meanwhile): a read-back that comes first asks the page
    // for these items itself.
    if (!m_view || m_loading || m_loadedFetched)
        return;
    // Set before the answer arrives, so a second change during the wait does not ask again, even
    // if the answer turns out empty.
    m_loadedFetched = true;
    // The answer belongs to this load; a later load bumps the number and the answer is dropped.
    const quint64 seq = m_loadSeq;
    QPointer<WebVisualEditor> self(this);
    m_view->page()->runJavaScript(QStringLiteral("window.__tessaline ? window.__tessaline.loaded() : null"),
                                  QWebEngineScript::ApplicationWorld, [self, seq](const QVariant &value) {
                                      // The answer is dropped if requestSource took the items
                                      // meanwhile, or if the page had none left to give (a null
                                      // answer).
                                      if (!self || seq != self->m_loadSeq || self->m_loadedTaken ||
                                          value.typeId() != QMetaType::QString)
                                          return;
                                      // Marked as taken at once, before the parse ends.
                                      // loadedItemsReady waits on the future for the result.
                                      self->m_loadedTaken = true;
                                      // The JSON text is copied into the task, so parsing on
                                      // another thread shares nothing with the editor. A large
                                      // page's item list is parsed without holding up the
                                      // interface.
                                      self->m_loadedParse = std::async(std::launch::async, [json = value.toString()]() {
                                          std::pair<bool, DesignRoundTrip::Items> result;
                                          result.first = DesignRoundTrip::parseItems(json, &result.second);
                                          return result;
                                      });
                                  });
}

// Emits only on a real change. The first change to true starts fetching the load's items.
void WebVisualEditor::setModified(bool modified)
{
    if (m_modified == modified)
        return;
    m_modified = modified;
    if (modified)
        fetchLoadedItems();
    emit modifiedChanged(modified);
}

// Reached from the bridge after its load check, so only edits in the page shown now mark the
// document.
void WebVisualEditor::onContentChanged()
{
    setModified(true);
}

// Runs script in the shim's world and calls done exactly once: with the page's answer, or with a
// null QVariant after ScriptTimeoutMs or when there is no view. done is skipped if context has
// been destroyed. m_pendingRequests counts calls that have not yet answered.
void WebVisualEditor::runInEditorWorld(const QString &script, QObject *context,
                                       std::function<void(const QVariant &)> done)
{
    // Shared by the answer callback and the timeout; whichever comes second finds it set and does
    // nothing.
    auto finished = std::make_shared<bool>(false);
    QPointer<QObject> guard(context);
    QPointer<WebVisualEditor> self(this);
    ++m_pendingRequests;
    // The editor may be gone when either path fires, so the counter is only touched through the
    // guarded pointer.
    auto finish = [finished, guard, self, done](const QVariant &value) {
        if (*finished)
            return;
        *finished = true;
        if (self)
            --self->m_pendingRequests;
        if (guard && done)
            done(value);
    };
    // Without a view the answer is null, delivered on a later turn of the event loop, as a real
    // answer would be.
    if (!m_view) {
        QTimer::singleShot(0, this, [finish]() { finish(QVariant()); });
        return;
    }
    m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, finish);
    // A late page answer after this fires is ignored, so callers never see two answers.
    QTimer::singleShot(ScriptTimeoutMs, this, [finish]() { finish(QVariant()); });
}

// Hands the page's source to done. While nothing is modified it is the original text. Otherwise
// the page's current items are written back over the loaded ones, keeping the original text of
// unchanged parts. Any failure answers false with an empty string.
void WebVisualEditor::requestSource(QObject *context, SourceCallback done, WrittenMarkup written)
{
    // Unmodified: no call to the page at all, just a queued answer so done never runs inside this
    // call.
    if (!m_modified) {
        // Nothing was changed here: hand back the text exactly as it came.
        QPointer<QObject> guard(context);
        // Copied now, so a load started before the queued call runs does not change the answer.
        const QString text = m_source;
        QMetaObject::invokeMethod(
            this,
            [guard, done, text]() {
                if (guard)
                    done(true, text);
            },
            Qt::QueuedConnection);
        return;
    }
    // The page answers with its items now and, when not taken yet, those from the load; the
    // write-back keeps the original text of everything that did not change.
    const bool withLoaded = !m_loadedTaken;
    // A load started while waiting makes the answer belong to another page.
    const quint64 seq = m_loadSeq;
    QPointer<WebVisualEditor> self(this);
    runInEditorWorld(
        QStringLiteral("window.__tessaline ? window.__tessaline.report(%1) : null").arg(withLoaded ? "true" : "false"),
        context, [self, done, withLoaded, seq, written](const QVariant &value) {
            const QVariantList parts = value.toList();
            // The answer is a list of 3 with loaded items, or 2 without. A timeout or a missing
            // shim gives null, which turns into an empty list, and also fails here.
            if (!self || seq != self->m_loadSeq || !self->m_page || parts.size() != (withLoaded ? 3 : 2)) {
                done(false, QString());
                return;
            }
            // Parsed here on this thread, since the result is needed now. If the fetch took the
            // items meanwhile, this copy is left unused and the fetch's parse is collected
            // instead.
            if (withLoaded && !self->m_loadedTaken) {
                self->m_loadedTaken = true;
                self->m_loadedOk = DesignRoundTrip::parseItems(parts.at(2).toString(), &self->m_loadedItems);
            }
            // Waits for a background parse still running. A failed parse or items never obtained
            // makes the write-back impossible.
            if (!self->loadedItemsReady()) {
                done(false, QString());
                return;
            }
            DesignRoundTrip::Items now;
            // "all" brings every item of the page. "parts" brings only the changed ranges, and
            // parseChanges lays them over the loaded items to rebuild the whole list.
            const bool all = parts.at(0).toString() == QLatin1String("all");
            const bool read = all ? DesignRoundTrip::parseItems(parts.at(1).toString(), &now)
                                  : DesignRoundTrip::parseChanges(parts.at(1).toString(), self->m_loadedItems, &now);
            if (!read) {
                done(false, QString());
                return;
            }
            // writeBack compares the loaded and current items against the source held in m_page;
            // written is passed on as given.
            done(true, self->m_page->writeBack(self->m_loadedItems, now, written));
        });
}

// Answers from the last report's enabled map. A command the page never reported reads as disabled.
bool WebVisualEditor::commandEnabled(const QString &command) const
{
    // The engine never lets a page paste, so it calls "paste" disabled everywhere; the
    // browser's own Paste works wherever markup can go in, with something on the clipboard.
    if (command == QLatin1String("paste")) {
        // For example, with insertHTML enabled at the caret and plain text on the clipboard, paste
        // is enabled. With an empty clipboard it is disabled.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return m_enabled.value(QStringLiteral("insertHTML"), false) && data &&
               (data->hasText() || data->hasHtml() || data->hasImage());
    }
    return m_enabled.value(command, false);
}

// Only a change from a selected element to none emits selectionChanged.
void WebVisualEditor::clearSelection()
{
    const bool had = !m_selection.chain.isEmpty();
    m_selection = VisualSelection();
    if (had)
        emit selectionChanged();
}

// Replaces the whole mirror with one of the shim's state() reports. The chain runs from the
// selected element outward through its ancestors. Ids are the shim's own per-page numbers starting
// at 1, and 0 here means no element. Missing keys read as empty or false.
void WebVisualEditor::applyPush(const QJsonObject &push)
{
    // Each applied report is counted; onLoadFinished compares the count to tell whether its settle
    // answer is older than a report already shown.
    ++m_pushes;
    // The innermost element's id before the change, used below to choose the signal.
    const quint64 oldId = m_selection.chain.isEmpty() ? 0 : m_selection.chain.first().id;
    VisualSelection s;
    s.controlSelection = push.value(QStringLiteral("control")).toBool();
    s.selectedHtml = push.value(QStringLiteral("html")).toString();
    s.selectedText = push.value(QStringLiteral("text")).toString();
    const QJsonArray chain = push.value(QStringLiteral("chain")).toArray();
    for (const QJsonValue &v : chain) {
        const QJsonObject o = v.toObject();
        VisualElement e;
        // The id arrives as a JavaScript number, a double, and holds whole values.
        e.id = static_cast<quint64>(o.value(QStringLiteral("id")).toDouble());
        // Tag and attribute names are stored in lower case, so lookups need not care how the
        // markup spelled them.
        e.tagName = o.value(QStringLiteral("tag")).toString().toLower();
        e.inputType = o.value(QStringLiteral("type")).toString().toLower();
        e.innerHtml = o.value(QStringLiteral("html")).toString();
        e.innerText = o.value(QStringLiteral("text")).toString();
        for (const QJsonValue &a : o.value(QStringLiteral("attrs")).toArray()) {
            const QJsonArray pair = a.toArray();
            e.attributes.append({pair.at(0).toString().toLower(), pair.at(1).toString()});
        }
        s.chain.append(e);
    }
    m_selection = s;
    m_title = push.value(QStringLiteral("title")).toString();
    // Cleared before refilling, so a command absent from this report reads as disabled rather than
    // keeping an old value.
    m_enabled.clear();
    m_state.clear();
    m_values.clear();
    const QJsonObject values = push.value(QStringLiteral("values")).toObject();
    for (auto it = values.begin(); it != values.end(); ++it)
        m_values.insert(it.key(), it.value().toString());
    const QJsonObject enabled = push.value(QStringLiteral("enabled")).toObject();
    for (auto it = enabled.begin(); it != enabled.end(); ++it)
        m_enabled.insert(it.key(), it.value().toBool());
    const QJsonObject state = push.value(QStringLiteral("state")).toObject();
    for (auto it = state.begin(); it != state.end(); ++it)
        m_state.insert(it.key(), it.value().toBool());
    // For example, typing inside the same paragraph (id 12) keeps the id and emits elementChanged.
    // Clicking an image (id 30) changes it and emits selectionChanged.
    const quint64 newId = s.chain.isEmpty() ? 0 : s.chain.first().id;
    if (newId != oldId)
        emit selectionChanged();
    else
        emit elementChanged();
}

// A report the page sent on its own, through the bridge.
void WebVisualEditor::onPagePushed(const QString &json)
{
    // Reports during a load are ignored; onLoadFinished asks for the settled state once the page
    // is ready.
    if (m_loading)
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
    if (!doc.isObject())
        return;
    // While writes to the selected element are unanswered, a report about that same element
    // predates them and would restore its old values in the mirror. Reports about another element
    // are still applied.
    if (m_pendingWrites > 0 && !m_selection.chain.isEmpty()) {
        // A report sent before our writes reached the page would undo them in the mirror; the
        // answer to the last write brings the element's state.
        const QJsonArray chain = doc.object().value(QStringLiteral("chain")).toArray();
        const quint64 id =
            chain.isEmpty() ? 0 : static_cast<quint64>(chain.first().toObject().value(QStringLiteral("id")).toDouble());
        // For example, after setStyleProperty on element 12 and before its answer, a
        // selectionchange report for 12 is skipped, while one for element 30 goes through.
        if (id == m_selection.chain.first().id)
            return;
    }
    applyPush(doc.object());
}

// Sends one of the shim's write operations for the selected element and applies the page's answer
// to the mirror. Nothing is sent without a selection or a view.
void WebVisualEditor::sendWrite(const QString &operation, const QJsonArray &arguments)
{
    const VisualElement *e = selectedElement();
    if (!e || !m_view)
        return;
    // Numbers each write; only the newest one's answer is applied.
    const quint64 seq = ++m_writeSeq;
    // Counted down on every answer, timeouts included, because runInEditorWorld answers each call
    // exactly once.
    ++m_pendingWrites;
    // Marked before the page confirms anything, so a save asked for meanwhile reads the page
    // rather than the unchanged source.
    setModified(true);
    // For example, setting the colour of element 12 runs write(12, 'setStyle', ["color","red"]).
    // The shim answers null when the id no longer names a connected element.
    const QString script = QStringLiteral("window.__tessaline ? window.__tessaline.write(%1, '%2', [%3]) : null")
                               .arg(e->id)
                               .arg(operation, jsArguments(arguments));
    // The context is the editor itself, so this callback never runs after the editor is gone and
    // can use this directly.
    runInEditorWorld(script, this, [this, seq](const QVariant &value) {
        --m_pendingWrites;
        // Only the answer to the latest write describes the state the mirror should hold.
        if (seq != m_writeSeq || value.typeId() != QMetaType::QString)
            return;
        const QJsonDocument doc = QJsonDocument::fromJson(value.toString().toUtf8());
        if (doc.isObject())
            applyPush(doc.object());
    });
}

// The mirror changes first, so whoever reads the selection next sees the new value before the page
// answers. A selection with no element does nothing.
void WebVisualEditor::setAttribute(const QString &name, const QString &value)
{
    if (m_selection.chain.isEmpty())
        return;
    m_selection.chain.first().setAttribute(name, value);
    sendWrite(QStringLiteral("setAttribute"), QJsonArray{name, value});
}

// Like setAttribute: the mirror drops the attribute at once and the page follows.
void WebVisualEditor::removeAttribute(const QString &name)
{
    if (m_selection.chain.isEmpty())
        return;
    m_selection.chain.first().removeAttribute(name);
    sendWrite(QStringLiteral("removeAttribute"), QJsonArray{name});
}

// The mirror and the page both change the style attribute's property; the page's answer brings
// back the attribute as the browser wrote it.
void WebVisualEditor::setStyleProperty(const QString &name, const QString &value)
{
    if (m_selection.chain.isEmpty())
        return;
    m_selection.chain.first().setStyleProperty(name, value);
    sendWrite(QStringLiteral("setStyle"), QJsonArray{name, value});
}

// As for setStyleProperty, with the property removed.
void WebVisualEditor::removeStyleProperty(const QString &name)
{
    if (m_selection.chain.isEmpty())
        return;
    m_selection.chain.first().removeStyleProperty(name);
    sendWrite(QStringLiteral("removeStyle"), QJsonArray{name});
}

// The mirror keeps the text and its escaped markup; for example, "a<b" is stored as "a&lt;b", the
// markup textContent produces in the page.
void WebVisualEditor::setTextContent(const QString &text)
{
    if (m_selection.chain.isEmpty())
        return;
    m_selection.chain.first().innerText = text;
    m_selection.chain.first().innerHtml = text.toHtmlEscaped();
    sendWrite(QStringLiteral("setText"), QJsonArray{text});
}

// Swaps the selected element for a new one with the given tag and attributes. The page selects the
// new element as an object, and the answer brings its new id.
void WebVisualEditor::replaceSelectedElement(const QString &tagName, const QList<VisualAttribute> &attributes)
{
    if (m_selection.chain.isEmpty())
        return;
    QJsonArray attrs;
    for (const VisualAttribute &a : attributes)
        attrs.append(QJsonArray{a.name, a.value});
    // Sent before the mirror changes: the write addresses the old element.
    sendWrite(QStringLiteral("replace"), QJsonArray{tagName.toLower(), attrs});
    // The mirror's element takes the new tag and attributes at once; its id is only replaced when
    // the page's answer arrives.
    VisualElement &e = m_selection.chain.first();
    e.tagName = tagName.toLower();
    e.attributes.clear();
    for (const VisualAttribute &a : attributes)
        e.attributes.append({a.name.toLower(), a.value});
}

// Runs one of the browser's editing commands at the selection. Modified is set beforehand whatever
// the command does; the shim then pushes the new state through the bridge, so no answer is needed
// here.
void WebVisualEditor::execCommand(const QString &command, const QString &value)
{
    setModified(true);
    runInEditorWorld(QStringLiteral("window.__tessaline && window.__tessaline.exec(%1)")
                         .arg(jsArguments(QJsonArray{command, value})),
                     this, {});
}

// Undo, redo, cut, copy, paste and select all go through the browser's own actions. They do not
// carry a script's clipboard limits, and undo and redo also reach the table edits' history. Any
// other name, or no page, falls back to execCommand; for example, "bold" becomes exec("bold", "").
void WebVisualEditor::editAction(const QString &command)
{
    static const QHash<QString, QWebEnginePage::WebAction> actions{
        {QStringLiteral("undo"), QWebEnginePage::Undo},   {QStringLiteral("redo"), QWebEnginePage::Redo},
        {QStringLiteral("cut"), QWebEnginePage::Cut},     {QStringLiteral("copy"), QWebEnginePage::Copy},
        {QStringLiteral("paste"), QWebEnginePage::Paste}, {QStringLiteral("selectAll"), QWebEnginePage::SelectAll},
    };
    const auto action = actions.constFind(command);
    if (action == actions.constEnd() || !m_view || !m_view->page()) {
        execCommand(command);
        return;
    }
    // Copying and selecting change nothing in the page, so they leave the modified flag alone.
    if (*action != QWebEnginePage::Copy && *action != QWebEnginePage::SelectAll)
        setModified(true);
    m_view->page()->triggerAction(*action);
}

// The markup goes in at the caret, replacing any selection, through the browser's insertHTML
// command.
void WebVisualEditor::insertHtml(const QString &html)
{
    execCommand(QStringLiteral("insertHTML"), html);
}

// The shim makes the link with createLink. A non-empty target is set on the link found at or
// within the selection with the same href. An empty target adds no attribute.
void WebVisualEditor::makeLink(const QString &href, const QString &target)
{
    setModified(true);
    runInEditorWorld(QStringLiteral("window.__tessaline && window.__tessaline.makeLink(%1)")
                         .arg(jsArguments(QJsonArray{href, target})),
                     this, {});
}

// Only applies when the page has a body. No report follows, so the mirror is not refreshed by this
// call.
void WebVisualEditor::setBodyAttribute(const QString &name, const QString &value)
{
    setModified(true);
    runInEditorWorld(QStringLiteral("window.__tessaline && window.__tessaline.setBody(%1)")
                         .arg(jsArguments(QJsonArray{name, value})),
                     this, {});
}

// The title is mirrored at once; the shim also pushes a report that confirms it.
void WebVisualEditor::setDocumentTitle(const QString &title)
{
    setModified(true);
    m_title = title;
    runInEditorWorld(
        QStringLiteral("window.__tessaline && window.__tessaline.setTitle(%1)").arg(jsArguments(QJsonArray{title})),
        this, {});
}

// Puts the caret at a point in the view's coordinates and ends any object selection. It is not an
// edit and does not mark the document modified.
void WebVisualEditor::moveCaretToPoint(const QPoint &point)
{
    runInEditorWorld(
        QStringLiteral("window.__tessaline && window.__tessaline.caretAt(%1, %2)").arg(point.x()).arg(point.y()), this,
        {});
}

// Puts the caret right after the object selected as a whole, and the page pushes the new state.
void WebVisualEditor::endObjectSelection()
{
    // The mirror follows at once, so that a command asking for the selection next sees none.
    if (m_selection.controlSelection) {
        m_selection.controlSelection = false;
        m_selection.selectedHtml.clear();
        m_selection.selectedText.clear();
    }
    runInEditorWorld(QStringLiteral("window.__tessaline && window.__tessaline.endObjectSelection()"), this, {});
}

// The position in names is the TableEdit value, so the array follows the enum's order. The shim
// does nothing and answers false when the selection is not in a table or the edit is disabled
// there (merging needs a filled rectangle, splitting a spanning cell). A done edit marks the
// document through contentChanged.
void WebVisualEditor::editTable(TableEdit edit)
{
    static const char *const names[] = {"insertColumn", "insertRow",  "deleteColumns",
                                        "deleteRows",   "mergeCells", "splitCell"};
    runInEditorWorld(
        QStringLiteral("window.__tessaline && window.__tessaline.editTable('%1')").arg(QLatin1String(names[int(edit)])),
        this, {});
}

// Toggles absolute positioning of the current element at its present place. An element made
// absolute by this call and untouched since gets its style attribute back exactly as before. The
// change reaches the mirror through contentChanged and the following push.
void WebVisualEditor::toggleAbsolutePosition()
{
    runInEditorWorld(QStringLiteral("window.__tessaline && window.__tessaline.toggleAbsolute()"), this, {});
}

// The setting is kept in m_aids so that onLoadFinished turns it on again in each new page. Aids
// are style sheets and markers that never reach the source, so the document is not marked
// modified. names follows the DisplayAid order.
void WebVisualEditor::setDisplayAid(DisplayAid aid, bool on)
{
    static const char *const names[] = {"borders", "details", "lineBreaks"};
    m_aids[int(aid)] = on;
    runInEditorWorld(QStringLiteral("window.__tessaline && window.__tessaline.setAid('%1', %2)")
                         .arg(QLatin1String(names[int(aid)]), on ? QStringLiteral("true") : QStringLiteral("false")),
                     this, {});
}

#include "WebVisualEditor.moc"
