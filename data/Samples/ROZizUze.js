/*
 * ROZizUze.js - floating windows inside a web page.
 *
 * A design script creates a window with
 *     var helpBox = new OrvelDHTMLWindow(params);
 * where params holds the window's look (sizes, colours, fonts, texts) and behaviour
 * (dragging, resizing). The window starts closed; open it with helpBox.OpenWindow().
 *
 * Methods: OpenWindow, CloseWindow, UpdateContentHTML, UpdateStatusBarHTML,
 * UpdateStatusBarText, UpdateTitleBarHTML, UpdateTitleBarText.
 *
 * Only standard DOM is used. Texts (TitleBarText, StatusBarText) are shown as typed;
 * "<br>" in them marks a line break. HTML parameters are put in as markup.
 */

(function () {
    'use strict';

    var topLayer = 1000;

    function number(value, fallback) {
        var n = parseInt(value, 10);
        return isNaN(n) ? fallback : n;
    }

    function text(value, fallback) {
        return (value === undefined || value === null) ? fallback : String(value);
    }

    // An inactive colour of "transparent" (or none) keeps the active colour.
    function inactive(value, active) {
        var v = text(value, '');
        return (v === '' || v.toLowerCase() === 'transparent') ? active : v;
    }

    // Puts text into an element as typed, with "<br>" as the only line break.
    function setText(element, value) {
        while (element.firstChild)
            element.removeChild(element.firstChild);
        var parts = String(value).split(/<br\s*\/?>/i);
        for (var i = 0; i < parts.length; i++) {
            if (i > 0)
                element.appendChild(document.createElement('br'));
            element.appendChild(document.createTextNode(parts[i]));
        }
    }

    function px(n) {
        return n + 'px';
    }

    function applyFont(style, font) {
        style.color = font.color;
        style.fontFamily = font.family;
        style.fontSize = px(font.size);
        style.fontWeight = font.weight;
        style.fontStyle = font.style;
    }

    // A title or status bar: a row of the given height with a text span that takes the room
    // left by the box at its end. Returns [bar, text].
    function bar(barClass, textClass, height, background, margin, align, font) {
        var row = document.createElement('div');
        row.className = barClass;
        var s = row.style;
        s.flex = '0 0 ' + px(height);
        s.height = px(height);
        s.display = 'flex';
        s.alignItems = 'center';
        s.overflow = 'hidden';
        s.background = background;
        applyFont(s, font);
        var span = document.createElement('span');
        span.className = textClass;
        span.style.flex = '1 1 auto';
        span.style.paddingLeft = px(margin);
        span.style.textAlign = align;
        span.style.overflow = 'hidden';
        row.appendChild(span);
        return [row, span];
    }

    function directions(value) {
        var v = text(value, '');
        return {
            vertical: v !== 'HorizontalOnly' && v !== 'None',
            horizontal: v !== 'VerticalOnly' && v !== 'None'
        };
    }

    function OrvelDHTMLWindow(params) {
        var p = params || {};
        this.id = text(p.Id, 'DHTMLWindow');
        this.windowName = text(p.WindowName, this.id);
        this.height = number(p.Height, 150);
        this.width = number(p.Width, 200);
        this.top = number(p.Top, -1);
        this.left = number(p.Left, -1);
        this.maxHeight = number(p.MaxHeight, 0);
        this.minHeight = number(p.MinHeight, 0);
        this.maxWidth = number(p.MaxWidth, 0);
        this.minWidth = number(p.MinWidth, 0);
        this.shadow = p.Shadow === true || p.Shadow === 'true';
        this.drag = directions(p.Dragable);
        this.resize = directions(p.Resizable);

        this.titleBarHeight = number(p.TitleBarHeight, 18);
        this.titleLeftMargin = number(p.TitleLeftMargin, 10);
        this.titleBarAlign = text(p.TitleBarAlign, 'left');
        this.titleBarHTML = text(p.TitleBarHTML, '');
        this.titleBarText = text(p.TitleBarText, '');
        this.titleColor = text(p.TitleColor, '#6b8ec6');
        this.titleInactiveColor = inactive(p.TitleInactiveColor, this.titleColor);
        this.titleFontSize = number(p.TitleFontSize, 11);
        this.titleFontColor = text(p.TitleFontColor, 'white');
        this.titleFontFamily = text(p.TitleFontFamily, 'Tahoma');
        this.titleFontWeight = text(p.TitleFontWeight, 'normal');
        this.titleFontStyle = text(p.TitleFontStyle, 'normal');
        this.closeBoxHeight = number(p.CloseBoxHeight, 16);
        this.closeBoxWidth = number(p.CloseBoxWidth, 16);
        this.closeBoxSrc = text(p.CloseBoxSrc, '');

        this.contentFontSize = number(p.ContentFontSize, 10);
        this.contentFontColor = text(p.ContentFontColor, 'black');
        this.contentFontFamily = text(p.ContentFontFamily, 'Tahoma');
        this.contentFontWeight = text(p.ContentFontWeight, 'normal');
        this.contentFontStyle = text(p.ContentFontStyle, 'normal');
        this.contentBorders = {
            Bottom: [number(p.ContentBottomBorderWidth, 0), text(p.ContentBottomBorderColor, 'Navy')],
            Left: [number(p.ContentLeftBorderWidth, 0), text(p.ContentLeftBorderColor, 'Navy')],
            Right: [number(p.ContentRightBorderWidth, 0), text(p.ContentRightBorderColor, 'Navy')],
            Top: [number(p.ContentTopBorderWidth, 0), text(p.ContentTopBorderColor, 'Navy')]
        };
        this.contentNoWrap = text(p.ContentNoWrap, '') === 'nowrap';
        this.contentPadding = number(p.ContentPadding, 13);
        this.contentHTML = text(p.ContentHTML, '');
        this.contentColor = text(p.ContentColor, '#eff3f7');
        this.contentInactiveColor = inactive(p.ContentInactiveColor, this.contentColor);

        this.resizeBoxHeight = number(p.ResizeBoxHeight, 15);
        this.resizeBoxWidth = number(p.ResizeBoxWidth, 15);
        this.resizeBoxSrc = text(p.ResizeBoxSrc, '');
        this.statusBarHeight = number(p.StatusBarHeight, 20);
        this.statusLeftMargin = number(p.StatusLeftMargin, 10);
        this.statusBarAlign = text(p.StatusBarAlign, 'left');
        this.statusBarHTML = text(p.StatusBarHTML, '');
        this.statusBarText = text(p.StatusBarText, '');
        this.statusColor = text(p.StatusColor, '#cccccc');
        this.statusInactiveColor = inactive(p.StatusInactiveColor, this.statusColor);
        this.statusFontSize = number(p.StatusFontSize, 10);
        this.statusFontColor = text(p.StatusFontColor, 'black');
        this.statusFontFamily = text(p.StatusFontFamily, 'Tahoma');
        this.statusFontWeight = text(p.StatusFontWeight, 'normal');
        this.statusFontStyle = text(p.StatusFontStyle, 'normal');

        this.borderWidth = number(p.BorderWidth, 0);
        this.borderColor = text(p.BorderColor, 'white');
        this.borderInactiveColor = inactive(p.BorderInactiveColor, this.borderColor);
        this.innerBorderWidth = number(p.InnerBorderWidth, 2);
        this.innerBorderStyle = text(p.InnerBorderStyle, 'solid');
        this.innerBorderColor = text(p.InnerBorderColor, '#6b8ec6');
        this.outerBorderWidth = number(p.OuterBorderWidth, 0);
        this.outerBorderStyle = text(p.OuterBorderStyle, 'solid');
        this.outerBorderColor = text(p.OuterBorderColor, 'Gray');
        this.outerBorderInactiveColor = inactive(p.OuterBorderInactiveColor, this.outerBorderColor);

        this.element = null;
        this.isOpen = false;
        this.active = false;
        OrvelDHTMLWindow.windows.push(this);
    }

    // Every window created on the page, in creation order.
    OrvelDHTMLWindow.windows = [];

    var proto = OrvelDHTMLWindow.prototype;

    proto.build = function () {
        if (this.element)
            return;
        var self = this;
        var outer = document.createElement('div');
        outer.id = this.id;
        outer.className = 'OrvelDHTMLWindow';
        outer.setAttribute('data-window-name', this.windowName);
        var s = outer.style;
        s.position = 'absolute';
        s.display = 'none';
        s.boxSizing = 'border-box';
        s.margin = '0';
        s.padding = '0';
        s.border = px(this.outerBorderWidth) + ' ' + this.outerBorderStyle + ' ' + this.outerBorderColor;
        if (this.shadow)
            s.boxShadow = '4px 4px 6px rgba(0, 0, 0, 0.45)';

        var frame = document.createElement('div');
        frame.style.boxSizing = 'border-box';
        frame.style.height = '100%';
        frame.style.border = px(this.borderWidth) + ' solid ' + this.borderColor;
        outer.appendChild(frame);

        var inner = document.createElement('div');
        inner.style.boxSizing = 'border-box';
        inner.style.height = '100%';
        inner.style.display = 'flex';
        inner.style.flexDirection = 'column';
        inner.style.border = px(this.innerBorderWidth) + ' ' + this.innerBorderStyle + ' ' + this.innerBorderColor;
        frame.appendChild(inner);

        var titleParts = bar('OrvelTitleBar', 'OrvelTitleText', this.titleBarHeight, this.titleColor,
                             this.titleLeftMargin, this.titleBarAlign, {
                                 color: this.titleFontColor, family: this.titleFontFamily,
                                 size: this.titleFontSize, weight: this.titleFontWeight,
                                 style: this.titleFontStyle
                             });
        var title = titleParts[0];
        var titleText = titleParts[1];
        title.style.cursor = (this.drag.vertical || this.drag.horizontal) ? 'move' : 'default';
        title.style.userSelect = 'none';
        var close = document.createElement('img');
        close.className = 'OrvelCloseBox';
        close.alt = 'Close';
        if (this.closeBoxSrc)
            close.src = this.closeBoxSrc;
        close.style.width = px(this.closeBoxWidth);
        close.style.height = px(this.closeBoxHeight);
        close.style.flex = '0 0 auto';
        close.style.marginRight = '2px';
        close.style.cursor = 'pointer';
        title.appendChild(close);
        inner.appendChild(title);

        var content = document.createElement('div');
        content.className = 'OrvelContent';
        var cs = content.style;
        cs.flex = '1 1 auto';
        cs.minHeight = '0';
        cs.overflow = 'auto';
        cs.padding = px(this.contentPadding);
        cs.background = this.contentColor;
        applyFont(cs, {
            color: this.contentFontColor, family: this.contentFontFamily, size: this.contentFontSize,
            weight: this.contentFontWeight, style: this.contentFontStyle
        });
        if (this.contentNoWrap)
            cs.whiteSpace = 'nowrap';
        for (var side in this.contentBorders)
            cs['border' + side] = px(this.contentBorders[side][0]) + ' solid ' + this.contentBorders[side][1];
        inner.appendChild(content);

        var statusParts = bar('OrvelStatusBar', 'OrvelStatusText', this.statusBarHeight, this.statusColor,
                              this.statusLeftMargin, this.statusBarAlign, {
                                  color: this.statusFontColor, family: this.statusFontFamily,
                                  size: this.statusFontSize, weight: this.statusFontWeight,
                                  style: this.statusFontStyle
                              });
        var status = statusParts[0];
        var statusText = statusParts[1];
        var grip = document.createElement('img');
        grip.className = 'OrvelResizeBox';
        grip.alt = '';
        if (this.resizeBoxSrc)
            grip.src = this.resizeBoxSrc;
        grip.style.width = px(this.resizeBoxWidth);
        grip.style.height = px(this.resizeBoxHeight);
        grip.style.flex = '0 0 auto';
        grip.style.alignSelf = 'flex-end';
        if (this.resize.vertical && this.resize.horizontal)
            grip.style.cursor = 'nwse-resize';
        else if (this.resize.vertical)
            grip.style.cursor = 'ns-resize';
        else if (this.resize.horizontal)
            grip.style.cursor = 'ew-resize';
        else
            grip.style.visibility = 'hidden';
        status.appendChild(grip);
        inner.appendChild(status);

        this.element = outer;
        this.frame = frame;
        this.titleBar = title;
        this.titleText = titleText;
        this.closeBox = close;
        this.content = content;
        this.statusBar = status;
        this.statusText = statusText;
        this.resizeBox = grip;

        this.setTitle();
        this.setStatus();
        content.innerHTML = this.contentHTML;

        outer.addEventListener('mousedown', function () { self.activate(); });
        close.addEventListener('mousedown', function (e) { e.stopPropagation(); e.preventDefault(); });
        close.addEventListener('click', function (e) {
            e.preventDefault();
            self.CloseWindow();
        });
        title.addEventListener('mousedown', function (e) { self.startDrag(e); });
        grip.addEventListener('mousedown', function (e) { self.startResize(e); });
        document.addEventListener('mousedown', function (e) {
            if (self.element && !self.element.contains(e.target))
                self.setActive(false);
        });
        document.body.appendChild(outer);
    };

    proto.setTitle = function () {
        if (this.titleBarHTML !== '')
            this.titleText.innerHTML = this.titleBarHTML;
        else
            setText(this.titleText, this.titleBarText);
    };

    proto.setStatus = function () {
        if (this.statusBarHTML !== '')
            this.statusText.innerHTML = this.statusBarHTML;
        else
            setText(this.statusText, this.statusBarText);
    };

    proto.applySize = function () {
        this.element.style.width = px(this.width);
        this.element.style.height = px(this.height);
    };

    proto.place = function () {
        var view = document.documentElement;
        var left = this.left;
        var top = this.top;
        if (left < 0)
            left = Math.max(0, Math.round(window.pageXOffset + (view.clientWidth - this.width) / 2));
        if (top < 0)
            top = Math.max(0, Math.round(window.pageYOffset + (view.clientHeight - this.height) / 2));
        this.element.style.left = px(left);
        this.element.style.top = px(top);
    };

    proto.setActive = function (active) {
        if (!this.element || this.active === active)
            return;
        this.active = active;
        this.element.style.borderColor = active ? this.outerBorderColor : this.outerBorderInactiveColor;
        this.frame.style.borderColor = active ? this.borderColor : this.borderInactiveColor;
        this.titleBar.style.background = active ? this.titleColor : this.titleInactiveColor;
        this.content.style.background = active ? this.contentColor : this.contentInactiveColor;
        this.statusBar.style.background = active ? this.statusColor : this.statusInactiveColor;
        this.element.setAttribute('data-active', active ? 'true' : 'false');
    };

    proto.activate = function () {
        for (var i = 0; i < OrvelDHTMLWindow.windows.length; i++)
            if (OrvelDHTMLWindow.windows[i] !== this)
                OrvelDHTMLWindow.windows[i].setActive(false);
        this.element.style.zIndex = String(++topLayer);
        this.setActive(true);
    };

    // Follows the mouse from a press until its release; move gets the distance travelled.
    proto.track = function (e, move) {
        if (e.button !== 0)
            return;
        e.preventDefault();
        var startX = e.clientX;
        var startY = e.clientY;
        function onMove(ev) {
            ev.preventDefault();
            move(ev.clientX - startX, ev.clientY - startY);
        }
        function onUp() {
            document.removeEventListener('mousemove', onMove, true);
            document.removeEventListener('mouseup', onUp, true);
        }
        document.addEventListener('mousemove', onMove, true);
        document.addEventListener('mouseup', onUp, true);
    };

    proto.startDrag = function (e) {
        if (!this.drag.vertical && !this.drag.horizontal)
            return;
        var self = this;
        var left = this.element.offsetLeft;
        var top = this.element.offsetTop;
        this.track(e, function (dx, dy) {
            if (self.drag.horizontal)
                self.element.style.left = px(Math.max(0, left + dx));
            if (self.drag.vertical)
                self.element.style.top = px(Math.max(0, top + dy));
        });
    };

    // The smallest size that still shows the bars and their boxes.
    proto.floorHeight = function () {
        return Math.max(15, this.titleBarHeight + this.statusBarHeight + 2 * this.innerBorderWidth);
    };

    proto.clampWidth = function (w) {
        if (this.maxWidth > 0)
            w = Math.min(w, this.maxWidth);
        if (this.minWidth > 0)
            w = Math.max(w, this.minWidth);
        return Math.max(w, 15 + this.closeBoxWidth);
    };

    proto.clampHeight = function (h) {
        if (this.maxHeight > 0)
            h = Math.min(h, this.maxHeight);
        if (this.minHeight > 0)
            h = Math.max(h, this.minHeight);
        return Math.max(h, this.floorHeight());
    };

    proto.startResize = function (e) {
        if (!this.resize.vertical && !this.resize.horizontal)
            return;
        e.stopPropagation();
        this.activate();
        var self = this;
        var width = this.width;
        var height = this.height;
        this.track(e, function (dx, dy) {
            if (self.resize.horizontal)
                self.width = self.clampWidth(width + dx);
            if (self.resize.vertical)
                self.height = self.clampHeight(height + dy);
            self.applySize();
        });
    };

    proto.OpenWindow = function () {
        this.build();
        this.applySize();
        if (!this.isOpen)
            this.place();
        this.element.style.display = 'block';
        this.isOpen = true;
        this.activate();
    };

    proto.CloseWindow = function () {
        if (this.element)
            this.element.style.display = 'none';
        this.isOpen = false;
        this.setActive(false);
    };

    proto.UpdateContentHTML = function (html) {
        this.contentHTML = text(html, '');
        if (this.element)
            this.content.innerHTML = this.contentHTML;
    };

    proto.UpdateStatusBarHTML = function (html) {
        this.statusBarHTML = text(html, '');
        if (this.element)
            this.setStatus();
    };

    proto.UpdateStatusBarText = function (value) {
        this.statusBarHTML = '';
        this.statusBarText = text(value, '');
        if (this.element)
            this.setStatus();
    };

    proto.UpdateTitleBarHTML = function (html) {
        this.titleBarHTML = text(html, '');
        if (this.element)
            this.setTitle();
    };

    proto.UpdateTitleBarText = function (value) {
        this.titleBarHTML = '';
        this.titleBarText = text(value, '');
        if (this.element)
            this.setTitle();
    };

    window.OrvelDHTMLWindow = OrvelDHTMLWindow;
})();
