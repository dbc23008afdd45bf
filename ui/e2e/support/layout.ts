// What a person would see go wrong with a screen's layout, measured in the
// page: a page that scrolls sideways, text cut off with no way to read it, a
// control outside the window or under something else.
import type { Locator, Page } from '@playwright/test';

export interface LayoutOptions {
  /** The whole document may scroll up and down (pages that are documents, like the shared clip). */
  documentScrolls?: boolean;
  /** Elements that scroll sideways on purpose (tab strips, wide tables, command lines). */
  sideways?: string[];
  /** Elements whose content is dragged along (a timeline's ruler): what they cut at an edge comes into view by dragging. */
  pans?: string[];
}

/** Every fault found on the page as it is now, as readable lines. */
export async function layoutFaults(page: Page, options: LayoutOptions = {}): Promise<string[]> {
  return page.evaluate(({ documentScrolls, sideways, pans }) => {
    const faults: string[] = [];
    const width = window.innerWidth;
    const height = window.innerHeight;
    const name = (el: Element) => {
      const cls = typeof el.className === 'string' && el.className.trim() ? `.${el.className.trim().split(/\s+/).join('.')}` : '';
      return `${el.tagName.toLowerCase()}${cls}`;
    };
    const root = document.scrollingElement ?? document.documentElement;
    if (root.scrollWidth > width + 1) faults.push(`the page scrolls sideways (${root.scrollWidth} px in ${width} px)`);
    if (!documentScrolls && root.scrollHeight > height + 1) faults.push(`the page scrolls (${root.scrollHeight} px in ${height} px)`);

    const scrolls = (value: string) => value === 'auto' || value === 'scroll';
    const seen = (el: Element) => el.checkVisibility({ visibilityProperty: true, opacityProperty: true });
    const boxed = (style: CSSStyleDeclaration) => style.display !== 'inline' && style.display !== 'contents';
    // Visually hidden text is there for screen readers only.
    const hiddenBox = (el: Element) => el.clientWidth <= 2 || el.clientHeight <= 2;
    const visuallyHidden = (el: Element) => {
      for (let at: Element | null = el; at; at = at.parentElement) {
        const style = getComputedStyle(at);
        if (style.clip !== 'auto' && style.position === 'absolute') return true;
        if (style.clipPath.startsWith('inset(50%')) return true;
        if (boxed(style) && style.overflow !== 'visible' && hiddenBox(at)) return true;
      }
      return false;
    };

    // The innermost element that reaches past the box's right edge, to say what to mend.
    const culprit = (box: Element) => {
      const right = box.getBoundingClientRect().left + box.clientWidth + 1;
      let found: Element | null = null;
      const clippedInside = (el: Element) => {
        for (let at = el.parentElement; at && at !== box; at = at.parentElement) if (getComputedStyle(at).overflowX !== 'visible') return true;
        return false;
      };
      for (const el of box.querySelectorAll('*'))
        if (el.getBoundingClientRect().right > right && seen(el) && !clippedInside(el)) found = el;
      return found ? `: ${name(found)} reaches past it` : '';
    };
    for (const el of document.querySelectorAll('*')) {
      const style = getComputedStyle(el);
      if (!scrolls(style.overflowX) || el.scrollWidth <= el.clientWidth + 1 || !seen(el) || visuallyHidden(el)) continue;
      // Wide tables and tab strips scroll in their own box on purpose.
      if (el.matches('.table-scroll, .tabs') || sideways.some((selector) => el.matches(selector))) continue;
      faults.push(`${name(el)} scrolls sideways (${el.scrollWidth} px in ${el.clientWidth} px)${culprit(el)}`);
    }

    // A cut text whose whole words are its tooltip can still be read.
    const readableAnotherWay = (el: Element, text: string) => el.closest('[title]')?.getAttribute('title')?.includes(text) ?? false;
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    const reported = new Set<Element>();
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const parent = node.parentElement;
      if (!parent || !node.textContent?.trim() || reported.has(parent) || !seen(parent)) continue;
      if (parent.closest('svg, script, style, option') || visuallyHidden(parent)) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      const box = range.getBoundingClientRect();
      if (box.width === 0 && box.height === 0) continue;
      let clipX = false;
      let clipY = false;
      let fault = '';
      for (let el: Element | null = parent; el && el !== document.documentElement; el = el.parentElement) {
        const style = getComputedStyle(el);
        if (!boxed(style)) continue;
        const hidesX = style.overflowX !== 'visible' && !scrolls(style.overflowX);
        const hidesY = style.overflowY !== 'visible' && !scrolls(style.overflowY);
        const panned = pans.some((selector) => el.matches(selector));
        if (scrolls(style.overflowX) || panned) clipX = true;
        if (scrolls(style.overflowY) || panned) clipY = true;
        if (!hidesX && !hidesY) continue;
        const outer = el.getBoundingClientRect();
        const left = outer.left + el.clientLeft;
        const top = outer.top + el.clientTop;
        const cutX = hidesX && !clipX && (box.left < left - 1 || box.right > left + el.clientWidth + 1);
        const cutY = hidesY && !clipY && (box.top < top - 1 || box.bottom > top + el.clientHeight + 1);
        if ((cutX || cutY) && !fault && !readableAnotherWay(parent, node.textContent.trim())) fault = `cut off by ${name(el)}`;
      }
      if (!fault && !clipX && (box.left < -1 || box.right > width + 1)) fault = 'outside the window';
      if (fault) {
        reported.add(parent);
        const text = node.textContent.trim();
        faults.push(`text "${text.length > 40 ? `${text.slice(0, 40)}…` : text}" in ${name(parent)} is ${fault}`);
      }
    }
    return faults;
  }, { documentScrolls: options.documentScrolls ?? false, sideways: options.sideways ?? [], pans: options.pans ?? [] });
}

/** Why the control is not there to be used without scrolling, or null when it is. */
export async function outOfReach(control: Locator): Promise<string | null> {
  if (!(await control.isVisible())) return 'not shown';
  return control.evaluate((el) => {
    const box = el.getBoundingClientRect();
    if (box.left < -1 || box.top < -1 || box.right > window.innerWidth + 1 || box.bottom > window.innerHeight + 1)
      return `outside the window at ${Math.round(box.left)},${Math.round(box.top)}–${Math.round(box.right)},${Math.round(box.bottom)}`;
    const x = Math.min(box.right - 1, box.left + box.width / 2);
    const y = Math.min(box.bottom - 1, box.top + box.height / 2);
    const top = document.elementFromPoint(x, y);
    if (top && top !== el && !el.contains(top)) return `under ${top.tagName.toLowerCase()}.${String(top.className)}`;
    return null;
  });
}

/** Whether the last element is shown inside its scrolling log and the window. */
export async function newestShown(messages: Locator): Promise<boolean> {
  return messages.last().evaluate((el) => {
    const box = el.getBoundingClientRect();
    let log: Element | null = el.parentElement;
    while (log && !/(auto|scroll)/.test(getComputedStyle(log).overflowY)) log = log.parentElement;
    const frame = log ? log.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
    const bottom = Math.min(frame.bottom, window.innerHeight);
    return box.bottom <= bottom + 1 && box.bottom > frame.top;
  });
}
