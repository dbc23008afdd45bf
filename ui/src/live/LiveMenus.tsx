// The Live screen's Views, Tours and Monitors menus.
import { ChevronDown, LayoutGrid, MonitorUp, Route } from 'lucide-preact';
import { Button, DropdownMenu, useErrorToast, useToast, type MenuItem } from '../kit';
import type { Monitors, Views } from '../common/live/views/hooks';
import { count, type SavedView } from '../common/live/views/model';
import type { MonitorContent } from '../common/live/views/monitorProtocol';
import type { ViewsToursTab } from './views/ViewsToursDialog';

export interface LiveMenusProps {
  store: Views;
  monitors: Monitors;
  layout: string[];
  /** The active view, when the layout still matches it. */
  activeView: SavedView | null;
  /** The active view even when the layout no longer matches it. */
  chosenView: SavedView | null;
  content: MonitorContent | null;
  onView: (view: SavedView) => void;
  onTour: (tourId: string) => void;
  onSaveView: () => void;
  onManage: (tab: ViewsToursTab) => void;
}

const menuButton = (label: string, icon: typeof LayoutGrid) => (props: object) => (
  <Button {...props} small icon={icon}>
    {label}
    <ChevronDown size={12} aria-hidden="true" />
  </Button>
);

export function LiveMenus({ store, monitors, layout, activeView, chosenView, content, onView, onTour, onSaveView, onManage }: LiveMenusProps) {
  const toast = useToast();
  const errorToast = useErrorToast();
  const { views, tours } = store;

  const viewItems: MenuItem[] = [
    ...views.map((view) => ({ label: view.name, onSelect: () => onView(view) })),
    { label: 'Save current as view…', onSelect: onSaveView, disabled: layout.length === 0, divider: views.length > 0 },
  ];
  if (chosenView && !activeView && layout.length > 0) {
    viewItems.push({
      label: `Update “${chosenView.name}”`,
      onSelect: () => {
        store.saveView({ ...chosenView, cameras: layout }).then(() => toast('View updated'), errorToast);
      },
    });
  }
  viewItems.push({ label: 'Manage views…', onSelect: () => onManage('views'), disabled: views.length === 0 });

  const tourItems: MenuItem[] = [
    ...tours.map((tour) => ({ label: tour.name, onSelect: () => onTour(tour.id) })),
    { label: tours.length > 0 ? 'Manage tours…' : 'New tour…', onSelect: () => onManage('tours'), divider: tours.length > 0 },
  ];

  const open = monitors.monitors;
  const monitorItems: MenuItem[] = [
    ...open.map((n) => ({
      label: `Send to monitor ${n}`,
      disabled: !content,
      onSelect: () => {
        if (!content) return;
        monitors.send(n, content);
        toast(`Sent to monitor ${n}`);
      },
    })),
    {
      label: 'Open a monitor window',
      divider: open.length > 0,
      onSelect: () => {
        if (!monitors.open(content)) toast('The browser blocked the new window. Allow pop-ups for this site.', 'error');
      },
    },
  ];

  return (
    <>
      <DropdownMenu trigger={menuButton('Views', LayoutGrid)} items={viewItems} />
      <DropdownMenu trigger={menuButton('Tours', Route)} items={tourItems} />
      <DropdownMenu
        trigger={menuButton('Monitors', MonitorUp)}
        header={open.length > 0 ? `${count(open.length, 'monitor window')} open` : 'Show this on another screen'}
        items={monitorItems}
      />
    </>
  );
}
