// The three tabs of the alerts, with the counts of the whole lists.
import { Tabs } from '../kit';
import { TAB_LABELS, type AlertTab } from '../core/alertRules';

export function AlertTabs({ value, counts, onChange }: { value: AlertTab; counts: Record<AlertTab, number>; onChange: (tab: AlertTab) => void }) {
  return (
    <Tabs
      value={value}
      onChange={onChange}
      tabs={[
        { value: 'all', label: TAB_LABELS.all },
        { value: 'unread', label: TAB_LABELS.unread, count: counts.unread },
        { value: 'critical', label: TAB_LABELS.critical, count: counts.critical },
      ]}
    />
  );
}
